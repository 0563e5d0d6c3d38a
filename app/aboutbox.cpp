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
#include "integrity/digestformat.h"

using vorlet::ui::makeButton;
using vorlet::ui::makeLabel;

namespace {

const vorlet::editor::forms::Form& form()
{
    static const vorlet::editor::forms::Form aboutBox = vorlet::editor::forms::aboutBox();
    return aboutBox;
}

QCheckBox* makeCheckBox(std::string_view name, QWidget* parent)
{
    auto* box = new QCheckBox(vorlet::ui::formText(form(), name), parent);
    box->setObjectName(QString::fromStdString(std::string(name)));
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
    setWindowTitle(QString::fromStdString(form().caption));

    logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));

    Label1 = makeLabel(form(), "Label1", this);
    Label2 = makeLabel(form(), "Label2", this);
    Label3 = makeLabel(form(), "Label3", this);
    Label4 = makeLabel(form(), "Label4", this);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Label5 = makeLabel(form(), "Label5", this);

    cbi1 = makeCheckBox("cbi1", this);
    cbi2 = makeCheckBox("cbi2", this);
    cbi3 = makeCheckBox("cbi3", this);
    cbi4 = makeCheckBox("cbi4", this);

    btI = makeButton(form(), "btI", this);
    btOK = makeButton(form(), "btOK", this);
    // The default button: Enter presses it unless the focus is on btI, which
    // then takes Enter for itself. Escape closes the dialog like OK does.
    btOK->setDefault(true);

    Label6 = makeLabel(form(), "Label6", this);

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
    move(form().screenPosition->x, form().screenPosition->y);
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
                                QString::fromStdString(vorlet::editor::forms::integrityMessage(value.toStdString())));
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
    const vorlet::editor::forms::Placement placement = vorlet::ui::placeForm(*this, form());
    const vorlet::editor::forms::Rect& place = placement.at("logo");
    logo->setPixmap(logoPixmap(QSize(place.width, place.height), devicePixelRatioF()));
    // A fixed frame: the box cannot be resized.
    setFixedSize(placement.client.width, placement.client.height);
}
