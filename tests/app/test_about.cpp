// Vorlet — tests of the About box and its integrity check value, on the
// offscreen platform.
// SPDX-License-Identifier: MIT
#include <exception>
#include <random>

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "app/aboutbox.h"
#include "app/messageboxes.h"
#include "app/vorletapplication.h"
#include "editor/productinfo.h"

using vorlet::ui::Answer;
using vorlet::ui::BoxKind;

namespace {

// One box as the observer saw it; init gathers them in m_boxes so a test can check how many came
// up and what they said.
struct ShownBox {
    BoxKind kind;
    QString caption;
    QString text;
};

// The value as an independent MD5 gives it, in the About box's form.
QString referenceValue(const QByteArray& bytes)
{
    // The 16-byte digest as 32 uppercase hex digits, cut into four groups of 8: "abc" gives
    // 90015098-3CD24FB0-D6963F7D-28E17F72.
    const QByteArray hex = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 8) + '-' + hex.mid(16, 8) + '-' + hex.mid(24, 8));
}

QString integrityMessage(const QString& value)
{
    // The exact text the information box must carry: CR LF before the second sentence, the
    // product's web address at the end.
    return QStringLiteral("Integrity Check Value: ") + value + QStringLiteral("\r\nYou may check this value at ") +
        QLatin1String(vorlet::editor::product::kWebAddress);
}

} // namespace

class TestAbout final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkBoxesStayCheckedAndPassFocus_data();
    void checkBoxesStayCheckedAndPassFocus();
    void tabOrder();
    void closingKeys_data();
    void closingKeys();
    void integrityValue_data();
    void integrityValue();
    void valueReadAfreshOnEveryClick();
    void ownExecutableByDefault();
    void missingFileGoesToTheErrorReport();
    void controlsFit();

private:
    bool writeFile(const QByteArray& bytes);

    // m_file, a file in this directory, is what writeFile writes and what the tests hand to the
    // About box as its executable path.
    QTemporaryDir m_dir;
    QString m_file;
    QList<ShownBox> m_boxes;
};

// A failure here aborts every test, since all of them write into this directory.
void TestAbout::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("program"));
}

void TestAbout::init()
{
    m_boxes.clear();
    // Boxes are recorded and answered with Answer::None, so no modal box blocks the offscreen run.
    vorlet::ui::setBoxObserver([this](BoxKind kind, const QString& caption, const QString& text) {
        m_boxes.append({kind, caption, text});
        return Answer::None;
    });
}

void TestAbout::cleanup()
{
    // An empty observer replaces the lambda that captures this, so it is not left set between
    // tests.
    vorlet::ui::setBoxObserver({});
}

bool TestAbout::writeFile(const QByteArray& bytes)
{
    QFile file(m_file);
    // True only when the file opens truncated and every byte is written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void TestAbout::checkBoxesStayCheckedAndPassFocus_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"cbi1", "cbi2", "cbi3", "cbi4"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestAbout::checkBoxesStayCheckedAndPassFocus()
{
    QFETCH(QString, name);
    TfrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    const QList<QCheckBox*> boxes = about.findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 4);
    for (const QCheckBox* box : boxes)
        QVERIFY(box->isChecked());

    // Focus starts on btI, so the check after the click proves it moved to btOK rather than being
    // there already.
    auto* btI = about.findChild<QPushButton*>(QStringLiteral("btI"));
    btI->setFocus();
    QCOMPARE(QApplication::focusWidget(), btI);

    // A click would clear the box; it is checked again at once, and the
    // focus it took goes on to OK.
    QTest::mouseClick(about.findChild<QCheckBox*>(name), Qt::LeftButton);
    for (const QCheckBox* box : boxes)
        QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
    QCOMPARE(QApplication::focusWidget(), about.findChild<QPushButton*>(QStringLiteral("btOK")));
}

void TestAbout::tabOrder()
{
    TfrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));

    // Declared order: the check boxes, then OK, then Integrity Check.
    QStringList chain;
    QWidget* next = about.findChild<QCheckBox*>(QStringLiteral("cbi1"));
    // nextInFocusChain follows the declared order, tab stops or not, so the check boxes appear
    // here even though Tab skips them.
    for (int i = 0; i < 6; ++i, next = next->nextInFocusChain())
        chain << next->objectName();
    QCOMPARE(chain, (QStringList{"cbi1", "cbi2", "cbi3", "cbi4", "btOK", "btI"}));

    // The check boxes are no tab stops: Tab moves between the buttons only.
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btOK"));
    const QStringList expected{"btI", "btOK", "btI", "btOK"};
    for (const QString& name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btI"));
}

void TestAbout::closingKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape on OK") << "btOK" << int(Qt::Key_Escape) << true;
    QTest::newRow("Escape on Integrity Check") << "btI" << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter on OK") << "btOK" << int(Qt::Key_Return) << true;
    QTest::newRow("Enter on Integrity Check presses it") << "btI" << int(Qt::Key_Return) << false;
}

void TestAbout::closingKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QVERIFY(writeFile("abc"));

    TfrmAbout about;
    about.setExecutablePath(m_file);
    bool stillOpen = false;
    // exec() blocks in its own event loop, so the key goes in from a zero-delay timer inside it;
    // QDialog::setVisible(false), called directly rather than through any TfrmAbout override, ends
    // exec whether or not the key closed the box.
    QTimer::singleShot(0, &about, [&] {
        auto* target = about.findChild<QPushButton*>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        stillOpen = about.isVisible();
        about.QDialog::setVisible(false);
    });
    about.exec();

    QCOMPARE(stillOpen, !closes);
    // Only Enter on Integrity Check shows the value.
    QCOMPARE(m_boxes.size(), closes ? 0 : 1);
}

void TestAbout::integrityValue_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");
    // RFC 1321's test suite; the empty file's digest holds a zero byte.
    QTest::newRow("empty file") << QByteArray() << "D41D8CD9-8F00B204-E9800998-ECF8427E";
    QTest::newRow("abc") << QByteArray("abc") << "90015098-3CD24FB0-D6963F7D-28E17F72";

    // A fixed seed gives the same content on each run; the expected value comes from
    // QCryptographicHash, not from the box's code.
    std::mt19937 random(20261216);
    QByteArray bytes(70000, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random() & 0xFF);
    QTest::newRow("70000 random bytes") << bytes << referenceValue(bytes);
}

void TestAbout::integrityValue()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    QVERIFY(writeFile(content));

    TfrmAbout about;
    about.setExecutablePath(m_file);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* btI = about.findChild<QPushButton*>(QStringLiteral("btI"));
    // Two clicks must give two identical boxes, and the box must stay open after them.
    QTest::mouseClick(btI, Qt::LeftButton);
    QTest::mouseClick(btI, Qt::LeftButton);

    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{8}){3}$"));
    QVERIFY(form.match(value).hasMatch());
    QCOMPARE(m_boxes.size(), 2);
    for (const ShownBox& box : m_boxes) {
        QCOMPARE(box.kind, BoxKind::Information);
        QCOMPARE(box.caption, QStringLiteral("Information"));
        QCOMPARE(box.text, integrityMessage(value));
    }
    QVERIFY(about.isVisible());
}

void TestAbout::valueReadAfreshOnEveryClick()
{
    TfrmAbout about;
    about.setExecutablePath(m_file);
    QVERIFY(writeFile("abc"));
    // The file changes between the calls and the value follows it, so each call reads the file
    // again.
    QCOMPARE(about.GetIntegrityValue(), QStringLiteral("90015098-3CD24FB0-D6963F7D-28E17F72"));
    QVERIFY(writeFile(QByteArray()));
    QCOMPARE(about.GetIntegrityValue(), QStringLiteral("D41D8CD9-8F00B204-E9800998-ECF8427E"));
}

void TestAbout::ownExecutableByDefault()
{
    TfrmAbout about;
    // Without a path set, the box hashes the running test binary.
    QCOMPARE(about.executablePath(), QCoreApplication::applicationFilePath());
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    QCOMPARE(about.GetIntegrityValue(), referenceValue(self.readAll()));

    // A test path, once cleared, gives way to the running program again.
    about.setExecutablePath(m_file);
    about.setExecutablePath(QString());
    QCOMPARE(about.executablePath(), QCoreApplication::applicationFilePath());
}

void TestAbout::missingFileGoesToTheErrorReport()
{
    const QString missing = m_dir.filePath(QStringLiteral("no such program"));
    TfrmAbout about;
    about.setExecutablePath(missing);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    // The handler itself lets the error through and shows nothing...
    QString error;
    try {
        // Calling the slot directly shows the error as an exception carrying "Cannot open file "
        // and the path.
        about.btIClick();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    QCOMPARE(error, QStringLiteral("Cannot open file ") + missing);
    QVERIFY(m_boxes.isEmpty());

    // ...so that a click ends in the application's top-level error report.
    auto* btI = about.findChild<QPushButton*>(QStringLiteral("btI"));
    // The event that raised the error counts as not handled.
    QTest::ignoreMessage(QtWarningMsg, "Mouse event \"MouseRelease\" not accepted by receiving widget");
    QTest::mouseClick(btI, Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].kind, BoxKind::ErrorReport);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Vorlet"));
    // The application's report adds a full stop to the exception text and captions it with the
    // product name.
    QCOMPARE(m_boxes[0].text, QStringLiteral("Cannot open file ") + missing + QLatin1Char('.'));

    // The box stays open and usable.
    QVERIFY(about.isVisible());
    QVERIFY(writeFile("abc"));
    about.setExecutablePath(m_file);
    QTest::mouseClick(btI, Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes[1].text, integrityMessage(QStringLiteral("90015098-3CD24FB0-D6963F7D-28E17F72")));
}

// Every text shows whole on this platform's fonts, nothing overlaps, and the
// box keeps at least its given size, fixed.
void TestAbout::controlsFit()
{
    TfrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The size may grow with the fonts but not below 338 by 320; equal minimum and maximum sizes
    // keep it from being resized.
    QVERIFY(about.width() >= 338 && about.height() >= 320);
    QCOMPARE(about.minimumSize(), about.maximumSize());

    // Only direct children are compared, so the parts inside a compound control are not checked
    // against each other.
    const QList<QWidget*> controls = about.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* control : controls) {
        QVERIFY2(about.rect().contains(control->geometry()), qPrintable(control->objectName()));
        const auto* label = qobject_cast<const QLabel*>(control);
        // A word-wrapped label can trade width for height, so its height is checked against
        // heightForWidth at its actual width; other controls must be at least their size hint.
        if (label && label->wordWrap()) {
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->objectName()));
        } else if (control->sizeHint().isValid()) {
            QVERIFY2(control->width() >= control->sizeHint().width() &&
                         control->height() >= control->sizeHint().height(),
                     qPrintable(control->objectName()));
        }
        // Each pair is compared from both sides, and a control is never compared with itself.
        for (const QWidget* other : controls)
            QVERIFY2(other == control || !other->geometry().intersects(control->geometry()),
                     qPrintable(control->objectName() + QLatin1String(" / ") + other->objectName()));
    }
}

int main(int argc, char** argv)
{
    // The editor's own application object: its top-level error report is
    // where the About box's file error ends.
    vorlet::ui::VorletApplication app(argc, argv);
    // A fixed 96 DPI makes font pixel sizes, and so the fit checks, the same on every machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestAbout test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_about.moc"
