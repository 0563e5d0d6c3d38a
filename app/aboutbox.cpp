// Vorlet — the About box: product, version, the ciphers used, and the
// integrity check value of the program's own executable.
// SPDX-License-Identifier: MIT
#include "app/aboutbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSvgRenderer>

#include "app/messageboxes.h"
#include "app/windowplacement.h"
#include "editor/productinfo.h"
#include "integrity/digestformat.h"

namespace product = vorlet::editor::product;

namespace {

// The client area and the places of the controls when the platform's fonts
// let them keep their size; a control whose text needs more room grows, and
// what stands below or beside it moves on.
constexpr int kClientWidth = 338;
constexpr int kClientHeight = 320;
constexpr QPoint kScreenPosition{196, 107};
constexpr QRect kLogo{16, 12, 62, 64};
constexpr int kTextLeft = 104;
constexpr int kCheckLeft = 108;
constexpr int kMinGap = 2;

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent, bool wrap)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QCheckBox* makeCheckBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(true);
    // Reached by the mouse only, never by Tab; and the focus moves on at once.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// The logo drawn from its SVG at the size it is shown, at the screen's pixel
// density, so that it stays sharp.
QPixmap logoPixmap(QSize size, qreal pixelRatio)
{
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/resources/logo.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Vorlet"));

    logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));

    Label1 = makeLabel(QStringLiteral("Label1"), QString::fromStdString(product::makerAndProduct()), this, false);
    Label2 = makeLabel(QStringLiteral("Label2"), QLatin1String(product::kVersion), this, false);
    Label3 = makeLabel(QStringLiteral("Label3"), QString::fromStdString(product::rightsNotice()), this, true);
    Label4 = makeLabel(QStringLiteral("Label4"), QString(), this, true);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Label5 = makeLabel(QStringLiteral("Label5"), QStringLiteral("This application includes:"), this, false);

    cbi1 = makeCheckBox(QStringLiteral("cbi1"), QStringLiteral("Blowfish"), this);
    cbi2 = makeCheckBox(QStringLiteral("cbi2"), QStringLiteral("Cast-128 "), this);
    cbi3 = makeCheckBox(QStringLiteral("cbi3"), QStringLiteral("Twofish"), this);
    cbi4 = makeCheckBox(QStringLiteral("cbi4"), QStringLiteral("Cast-256"), this);

    btI = new QPushButton(QStringLiteral("Integrity Check"), this);
    btI->setObjectName(QStringLiteral("btI"));
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    // The default button: Enter presses it unless the focus is on btI, which
    // then takes Enter for itself. Escape closes the dialog like OK does.
    btOK->setDefault(true);

    Label6 = makeLabel(QStringLiteral("Label6"), QString::fromStdString(product::basedOnNote()), this, true);

    for (QCheckBox* box : {cbi1, cbi2, cbi3, cbi4}) {
        connect(box, &QCheckBox::clicked, this, &TfrmAbout::cbi4Click);
        box->installEventFilter(this);
    }
    connect(btOK, &QPushButton::clicked, this, &TfrmAbout::btOKClick);
    connect(btI, &QPushButton::clicked, this, &TfrmAbout::btIClick);

    setTabOrder(cbi1, cbi2);
    setTabOrder(cbi2, cbi3);
    setTabOrder(cbi3, cbi4);
    setTabOrder(cbi4, btOK);
    setTabOrder(btOK, btI);

    placeControls();
    move(kScreenPosition);
}

void TfrmAbout::cbi4Click()
{
    cbi1->setChecked(true);
    cbi2->setChecked(true);
    cbi3->setChecked(true);
    cbi4->setChecked(true);
}

void TfrmAbout::cbi4Enter()
{
    btOK->setFocus(Qt::OtherFocusReason);
}

void TfrmAbout::btOKClick()
{
    close();
}

void TfrmAbout::btIClick()
{
    // Not caught here: when the executable cannot be opened, the error goes
    // on to the application's top-level error report, and no value is shown.
    const QString value = GetIntegrityValue();
    vorlet::ui::showInformation(this,
                                QStringLiteral("Integrity Check Value: ") + value +
                                    QStringLiteral("\r\nYou may check this value at ") +
                                    QLatin1String(product::kWebAddress));
}

std::array<uint8_t, 16> TfrmAbout::GetOwnDigest()
{
    // Read afresh every time: a value kept from an earlier click would not
    // show a change to the file since.
    m5v.DigestFile(QFile::encodeName(executablePath()).toStdString());
    std::array<uint8_t, 16> digest{};
    m5v.GetDigest(digest.data());
    return digest;
}

QString TfrmAbout::GetIntegrityValue()
{
    return QString::fromStdString(FormatDigest(GetOwnDigest()));
}

void TfrmAbout::setExecutablePath(const QString& path)
{
    m_executablePath = path;
}

QString TfrmAbout::executablePath() const
{
    return m_executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : m_executablePath;
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        cbi4Enter();
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The box takes the keyboard when it appears.
    vorlet::ui::activateOnShow(*this, *event);
}

void TfrmAbout::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Another font or style needs other room for the texts; until the last
    // control exists there is nothing to place.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && Label6)
        placeControls();
}

void TfrmAbout::placeControls()
{
    ensurePolished();

    logo->setGeometry(kLogo);
    logo->setPixmap(logoPixmap(kLogo.size(), devicePixelRatioF()));

    // The rows are placed from the top down. Each keeps its given top unless
    // the row above grew into it; then it, and every row below, moves down.
    int shift = 0;
    int bottom = 0;
    const auto rowTop = [&](int givenTop) {
        const int top = qMax(givenTop + shift, bottom + kMinGap);
        shift = top - givenTop;
        return top;
    };
    const auto placeLabel = [&](QLabel* label, QRect given) {
        const int top = rowTop(given.y());
        QSize size = given.size();
        if (label->wordWrap())
            size.setHeight(qMax(size.height(), label->heightForWidth(size.width())));
        else
            size = size.expandedTo(label->sizeHint());
        label->setGeometry(QRect(QPoint(given.x(), top), size));
        bottom = top + size.height();
    };
    const auto placeCheckBox = [&](QCheckBox* box, int givenTop) {
        const int top = rowTop(givenTop);
        const QSize size = box->sizeHint().expandedTo(QSize(141, 17));
        box->setGeometry(QRect(QPoint(kCheckLeft, top), size));
        bottom = top + size.height();
    };

    placeLabel(Label1, QRect(kTextLeft, 12, 167, 13));
    placeLabel(Label2, QRect(kTextLeft, 28, 106, 13));
    placeLabel(Label3, QRect(kTextLeft, 44, 196, 26));
    placeLabel(Label4, QRect(kTextLeft, 92, 196, 26));

    // A separator drawn along the top edge of its 9-pixel row.
    const int bevelTop = rowTop(128);
    Bevel1->setGeometry(kTextLeft, bevelTop, 217, 2);
    bottom = bevelTop + 9;

    placeLabel(Label5, QRect(kTextLeft, 140, 119, 13));
    placeCheckBox(cbi1, 160);
    placeCheckBox(cbi2, 180);
    placeCheckBox(cbi3, 200);
    placeCheckBox(cbi4, 220);

    // OK keeps its place; Integrity Check grows to the left, away from it.
    const int buttonTop = rowTop(244);
    const QSize okSize = btOK->sizeHint().expandedTo(QSize(75, 25));
    const QSize checkSize = btI->sizeHint().expandedTo(QSize(95, 25));
    const int buttonHeight = qMax(okSize.height(), checkSize.height());
    btOK->setGeometry(252, buttonTop, okSize.width(), buttonHeight);
    btI->setGeometry(qMin(152, 252 - 5 - checkSize.width()), buttonTop, checkSize.width(), buttonHeight);
    bottom = buttonTop + buttonHeight;

    placeLabel(Label6, QRect(8, 280, 324, 39));

    int right = 0;
    for (const QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        right = qMax(right, child->geometry().right() + 1);
    // A fixed frame: the box cannot be resized.
    setFixedSize(qMax(kClientWidth, right + 6), qMax(kClientHeight, bottom + 1));
}
