// Vorlet — tests of the password prompts and the message boxes, on the
// offscreen platform.
// SPDX-License-Identifier: MIT
#include <map>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include "app/capslocknote.h"
#include "app/messageboxes.h"
#include "app/pwopen.h"
#include "app/pwsave.h"

using vorlet::ui::Answer;
using vorlet::ui::BoxKind;

// Registering Answer as a metatype lets confirmAnswers_data use it as a QTest column and lets
// confirmAnswers read it back with QFETCH.
Q_DECLARE_METATYPE(vorlet::ui::Answer)

namespace {

// One record for each box the observer is told of, appended in order. Tests compare the kind,
// caption and text of each entry against what they expect.
struct ShownBox {
    BoxKind kind;
    QString caption;
    QString text;
};

// Types text as key presses; unlike QTest::keyClicks, any character.
void type(QWidget* target, const QString& text)
{
    // Each character goes out as a press and a release with Key_unknown, carrying the character as
    // the event text. QLineEdit inserts that text, so characters with no key code, such as ä, € or
    // a combining accent, arrive intact. sendEvent is synchronous, so the text is in the field by
    // the time type returns.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// Searches all descendants by object name and returns null when none matches; for example, the
// open prompt has no edPw2. Most callers use the result without checking it.
QLineEdit* field(QWidget& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

// Any kind other than "open" yields the save prompt. The caller owns the dialog through the
// returned pointer.
std::unique_ptr<QDialog> makePrompt(const QString& kind)
{
    if (kind == QLatin1String("open"))
        return std::make_unique<TfrmPwOpen>();
    return std::make_unique<Tfrmpwsave>();
}

// Ends a modal loop that a faulty dialog would never leave, so that a fault
// fails the test instead of hanging it.
void armWatchdog(QDialog& dialog, bool& fired)
{
    // The timer's context is the dialog, so it is dropped if the dialog dies first. Calling
    // QDialog::setVisible(false) by its qualified name bypasses any override, and hiding the
    // dialog ends exec(). Callers then check that fired is still false.
    QTimer::singleShot(5000, &dialog, [&dialog, &fired] {
        fired = true;
        dialog.QDialog::setVisible(false);
    });
}

// The controls of a window that are not hidden.
QList<QWidget*> shownControls(QWidget& window)
{
    // Only direct children are taken, so geometries are all in the window's coordinates.
    QList<QWidget*> controls = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // isHidden is true only for widgets hidden explicitly, so a control counts as shown even
    // before its window is shown.
    controls.removeIf([](const QWidget* control) { return control->isHidden(); });
    return controls;
}

// Every label shows its whole text, no two controls overlap, and all of
// them lie inside the window.
void verifyControlsFit(QWidget& window, QSize least)
{
    // The window must be at least least in both width and height, not just in area.
    QVERIFY(window.width() >= least.width() && window.height() >= least.height());
    const QList<QWidget*> controls = shownControls(window);
    for (const QWidget* control : controls) {
        // A control's geometry is in parent coordinates, and window.rect() starts at 0,0, so
        // containment means the control lies wholly inside.
        QVERIFY2(window.rect().contains(control->geometry()), qPrintable(control->objectName()));
        // A word-wrapped label needs the height its text takes at its current width. Any other
        // label needs its full preferred width.
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            if (label->wordWrap())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->objectName()));
            else
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        } else if (qobject_cast<const QLineEdit*>(control)) {
            // An entry scrolls sideways; only its height must take the text.
            QVERIFY2(control->height() >= control->sizeHint().height(), qPrintable(control->objectName()));
        } else {
            // Any other control must have its whole size hint in both directions.
            const QSize hint = control->sizeHint();
            QVERIFY2(control->width() >= hint.width() && control->height() >= hint.height(),
                     qPrintable(control->objectName()));
        }
        // Every ordered pair is compared, so each overlap is reported with both names; a control
        // is never compared with itself.
        for (const QWidget* other : controls)
            QVERIFY2(other == control || !other->geometry().intersects(control->geometry()),
                     qPrintable(control->objectName() + QLatin1String(" / ") + other->objectName()));
    }
}

} // namespace

// Before each test function, init installs an observer so that message boxes are recorded in
// m_boxes, and cleanup removes it. okBoxes and confirmAnswers remove it at their start so that the
// boxes really come up.
class TestDialogs final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveMatching_data();
    void saveMatching();
    void saveModalEndsOnlyOnMatch();
    void saveAcceptIsCheckedCancelIsNot();
    void cancelRequests_data();
    void cancelRequests();
    void tabOrder_data();
    void tabOrder();
    void openAcceptRequests_data();
    void openAcceptRequests();
    void asterisksAndClearing();
    void placement();
    void controlsFit_data();
    void controlsFit();
    void capsLockNote_data();
    void capsLockNote();
#ifdef VORLET_PASSWORD_STRENGTH
    void strengthLine();
#endif
    void everyShowingStartsInTheFirstField_data();
    void everyShowingStartsInTheFirstField();

    void errorReportText_data();
    void errorReportText();
    void okBoxes_data();
    void okBoxes();
    void confirmAnswers_data();
    void confirmAnswers();

private:
    // Installs the recording observer into m_boxes. init calls it after clearing the list.
    void observeBoxes();

    // The boxes reported during the current test function, oldest first.
    QList<ShownBox> m_boxes;
};

// errorReportText and okBoxes expect the error report's caption "Vorlet", which is this name.
void TestDialogs::initTestCase()
{
    // As the editor does: the name alone, which is also the display name.
    QApplication::setApplicationName(QStringLiteral("Vorlet"));
}

void TestDialogs::init()
{
    // Clearing first ensures that boxes from the previous test function cannot satisfy this one's
    // counts.
    m_boxes.clear();
    observeBoxes();
}

void TestDialogs::cleanup()
{
    // An empty function removes the observer, so later code sees real boxes again.
    vorlet::ui::setBoxObserver({});
}

void TestDialogs::observeBoxes()
{
    // Each box is recorded and answered with Answer::None.
    vorlet::ui::setBoxObserver([this](BoxKind kind, const QString& caption, const QString& text) {
        m_boxes.append({kind, caption, text});
        return Answer::None;
    });
}

// Columns: the two passwords typed, where OK is requested (Button1 clicked, or Return in the named
// entry), and whether the prompt closes.
void TestDialogs::saveMatching_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("pressedIn");
    QTest::addColumn<bool>("closes");

    // Matching entries close the prompt whichever way OK is asked for, even with both entries
    // empty.
    QTest::newRow("equal, OK clicked") << "s3cret pass"
                                       << "s3cret pass"
                                       << "Button1" << true;
    QTest::newRow("equal non-ASCII") << QString::fromUtf8("p\u00e4ssw\u00f6rd\u20ac")
                                     << QString::fromUtf8("p\u00e4ssw\u00f6rd\u20ac") << "edPw2" << true;
    QTest::newRow("both empty") << ""
                                << ""
                                << "edPw2" << true;
    QTest::newRow("both empty, Enter in edPw") << ""
                                               << ""
                                               << "edPw" << true;
    // The rows from here on must refuse. Return in edPw is checked like OK, so it also refuses
    // while edPw2 is still empty.
    QTest::newRow("case of one letter") << "Secret"
                                        << "secret"
                                        << "edPw2" << false;
    QTest::newRow("Enter in edPw, edPw2 still empty") << "abc"
                                                      << ""
                                                      << "edPw" << false;
    QTest::newRow("trailing space") << "abc"
                                    << "abc "
                                    << "Button1" << false;
    // Equal to the eye, different characters: the comparison is exact.
    QTest::newRow("composed vs decomposed")
        << QString::fromUtf8("\u00e9") << QString::fromUtf8("e\u0301") << "edPw2" << false;
}

// Typing key by key, then asking for OK in one of three ways, must close the prompt only on a
// match. A mismatch must bring exactly one error box.
void TestDialogs::saveMatching()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, pressedIn);
    QFETCH(bool, closes);

    Tfrmpwsave prompt;
    // Clearing comes first because the save prompt's first entry starts out holding its own name,
    // and typing would append to it.
    prompt.clear();
    prompt.show();
    // Waiting for activation lets key events reach the entries as they would from a user.
    QVERIFY(QTest::qWaitForWindowActive(&prompt));
    type(field(prompt, "edPw"), first);
    type(field(prompt, "edPw2"), second);

    // Button1 is clicked with the mouse; otherwise Return is pressed in the entry named by
    // pressedIn.
    if (pressedIn == QLatin1String("Button1"))
        QTest::mouseClick(prompt.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    else
        QTest::keyClick(field(prompt, qPrintable(pressedIn)), Qt::Key_Return);

    // The prompt stays visible exactly when it refused to close.
    QCOMPARE(prompt.isVisible(), !closes);
    if (closes) {
        QVERIFY(m_boxes.isEmpty());
    } else {
        // A refusal shows one error box with this caption and text, and nothing else.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].kind, BoxKind::Error);
        QCOMPARE(m_boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(m_boxes[0].text, QStringLiteral("Passwords do not match!"));
    }
    // A refused close leaves both entries as they were.
    QCOMPARE(field(prompt, "edPw")->text(), first);
    QCOMPARE(field(prompt, "edPw2")->text(), second);
    // password() gives the first entry's text whether the prompt closed or not.
    QCOMPARE(prompt.password(), first);
}

// Inside exec(), a mismatch must leave the modal loop running, and the match that follows must end
// it.
void TestDialogs::saveModalEndsOnlyOnMatch()
{
    Tfrmpwsave prompt;
    prompt.clear();
    bool stayedOpen = false;
    bool watchdog = false;
    // A zero timer fires from within exec()'s event loop once the prompt is up, so the steps run
    // while it is modal.
    QTimer::singleShot(0, &prompt, [&] {
        type(field(prompt, "edPw"), QStringLiteral("Tr0ub4dor"));
        type(field(prompt, "edPw2"), QStringLiteral("Tr0ub4dur"));
        QTest::keyClick(field(prompt, "edPw2"), Qt::Key_Return);
        // After the mismatched Return the prompt must still be visible.
        stayedOpen = prompt.isVisible();
        // setText makes the second entry match the first, so the next Return accepts.
        field(prompt, "edPw2")->setText(QStringLiteral("Tr0ub4dor"));
        QTest::keyClick(field(prompt, "edPw2"), Qt::Key_Return);
    });
    armWatchdog(prompt, watchdog);
    // Accepted comes only from the second Return; the watchdog ending the loop would have given
    // Rejected.
    QCOMPARE(prompt.exec(), int(QDialog::Accepted));

    QVERIFY(!watchdog);
    QVERIFY(stayedOpen);
    // Only the mismatched attempt produced a box.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(prompt.password(), QStringLiteral("Tr0ub4dor"));
}

void TestDialogs::saveAcceptIsCheckedCancelIsNot()
{
    Tfrmpwsave prompt;
    // A close button, which cancels; nothing to minimise or maximise.
    QVERIFY(prompt.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!prompt.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));

    prompt.clear();
    prompt.show();
    QVERIFY(QTest::qWaitForWindowActive(&prompt));
    // The texts differ, so any check of the two entries must refuse.
    field(prompt, "edPw")->setText(QStringLiteral("one"));
    field(prompt, "edPw2")->setText(QStringLiteral("two"));

    // An accept from code is checked like OK.
    prompt.accept();
    QVERIFY(prompt.isVisible());
    QCOMPARE(m_boxes.size(), 1);

    // A close offered by the window manager cancels without comparing.
    QVERIFY(prompt.close());
    QVERIFY(!prompt.isVisible());
    QCOMPARE(prompt.result(), int(QDialog::Rejected));
    QCOMPARE(m_boxes.size(), 1);
}

// For each of the two kinds there are two requests times two rows, plus one Escape row with
// differing entries: 5 rows each, 10 in all.
void TestDialogs::cancelRequests_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    for (const char* kind : {"open", "save"}) {
        for (const char* request : {"escape", "close"}) {
            QTest::addRow("%s prompt, %s, empty", kind, request) << kind << request << ""
                                                                 << "";
            QTest::addRow("%s prompt, %s, typed", kind, request) << kind << request << "typed"
                                                                 << "typed";
        }
        QTest::addRow("%s prompt, escape, different", kind) << kind << "escape"
                                                            << "one"
                                                            << "two";
    }
}

// Escape or a window close must end either prompt as Rejected with no box, whatever the entries
// hold.
void TestDialogs::cancelRequests()
{
    QFETCH(QString, kind);
    QFETCH(QString, request);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const std::unique_ptr<QDialog> prompt = makePrompt(kind);
    bool watchdog = false;
    QTimer::singleShot(0, prompt.get(), [&] {
        type(field(*prompt, "edPw"), first);
        // Only the save prompt has edPw2; for the open prompt the second text is not typed.
        if (QLineEdit* again = prompt->findChild<QLineEdit*>(QStringLiteral("edPw2")))
            type(again, second);
        // Escape goes to the first entry; the other request closes the dialog from code.
        if (request == QLatin1String("escape"))
            QTest::keyClick(field(*prompt, "edPw"), Qt::Key_Escape);
        else
            prompt->close();
    });
    armWatchdog(*prompt, watchdog);
    // Whatever the entries hold, the prompt ends cancelled and compares nothing.
    QCOMPARE(prompt->exec(), int(QDialog::Rejected));
    QVERIFY(!watchdog);
    QVERIFY(!prompt->isVisible());
    QVERIFY(m_boxes.isEmpty());
}

// Each list gives the control with focus on showing, then the one after each Tab. It ends back at
// edPw to show the chain wraps: 2 Tabs for the open prompt, 3 for the save prompt.
void TestDialogs::tabOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("open prompt") << "open" << QStringList{"edPw", "Button1", "edPw"};
    QTest::newRow("save prompt") << "save" << QStringList{"edPw", "Button1", "edPw2", "edPw"};
}

void TestDialogs::tabOrder()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, order);
    const std::unique_ptr<QDialog> prompt = makePrompt(kind);
    prompt->show();
    QVERIFY(QTest::qWaitForWindowActive(prompt.get()));

    // Focus can arrive after activation, so this polls until some widget has it.
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    // Index 0 was the starting focus; each later entry follows one Tab from the current focus
    // widget.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
}

// This test uses the keypad Enter key, while saveMatching uses Return. The last row shows the open
// prompt accepts an empty password.
void TestDialogs::openAcceptRequests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("typed");
    QTest::newRow("OK clicked") << "button"
                                << "pw";
    QTest::newRow("Enter in edPw") << "enter"
                                   << "pw";
    QTest::newRow("Enter, nothing typed") << "enter"
                                          << "";
}

void TestDialogs::openAcceptRequests()
{
    QFETCH(QString, request);
    QFETCH(QString, typed);

    // The open prompt accepts from the button or from Enter in edPw, and password() then returns
    // what was typed.
    TfrmPwOpen prompt;
    prompt.clear();
    bool watchdog = false;
    QTimer::singleShot(0, &prompt, [&] {
        type(field(prompt, "edPw"), typed);
        if (request == QLatin1String("button"))
            QTest::mouseClick(prompt.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        else
            QTest::keyClick(field(prompt, "edPw"), Qt::Key_Enter);
    });
    armWatchdog(prompt, watchdog);
    // The watchdog's hiding would give Rejected, so Accepted proves the prompt ended by itself.
    QCOMPARE(prompt.exec(), int(QDialog::Accepted));

    QVERIFY(!watchdog);
    QVERIFY(!prompt.isVisible());
    QCOMPARE(prompt.password(), typed);
}

void TestDialogs::asterisksAndClearing()
{
    TfrmPwOpen open;
    Tfrmpwsave save;
    // The save prompt's first entry holds its own name until first cleared.
    QCOMPARE(save.password(), QStringLiteral("edPw"));

    // The open prompt's entry and both of the save prompt's entries.
    const QList<QLineEdit*> fields{field(open, "edPw"), field(save, "edPw"), field(save, "edPw2")};
    for (QLineEdit* entry : fields) {
        // Clearing first removes the save prompt's initial name text before typing.
        entry->clear();
        type(entry, QStringLiteral("Secret"));
        QCOMPARE(entry->text(), QStringLiteral("Secret"));
        // Six typed characters show as six asterisks, while text() keeps the real characters.
        QCOMPARE(entry->displayText(), QStringLiteral("******"));
    }

    // Each prompt's clear() must empty every entry it owns.
    open.clear();
    save.clear();
    for (QLineEdit* entry : fields)
        QVERIFY(entry->text().isEmpty());
}

// The open prompt stands in the middle of the screen, even over a window in
// a corner; the save prompt at its own place.
void TestDialogs::placement()
{
    // A small parent in the screen's top-left corner, active, so that centring on the parent and
    // centring on the screen give different places.
    QWidget window;
    window.setGeometry(10, 10, 200, 150);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    TfrmPwOpen open(&window);
    open.show();
    QVERIFY(QTest::qWaitForWindowExposed(&open));
    // The distance between the prompt frame's centre and the available screen area's centre. A
    // Manhattan length of at most 2 allows for rounding.
    const QPoint offCentre = open.frameGeometry().center() - open.screen()->availableGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));

    Tfrmpwsave save(&window);
    save.show();
    QVERIFY(QTest::qWaitForWindowExposed(&save));
    // The save prompt has a fixed position, not one derived from its parent or the screen centre.
    QCOMPARE(save.pos(), QPoint(317, 268));
}

void TestDialogs::controlsFit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("open prompt") << "open";
    QTest::newRow("save prompt") << "save";
}

// Both prompts must fit their controls at the normal font and again at double the font, growing
// taller rather than cutting text.
void TestDialogs::controlsFit()
{
    QFETCH(QString, kind);
    const std::unique_ptr<QDialog> prompt = makePrompt(kind);
    prompt->show();
    QVERIFY(QTest::qWaitForWindowExposed(prompt.get()));
    verifyControlsFit(*prompt, QSize(387, 173));

    // On a desktop with a much larger font the prompt grows instead of
    // cutting text off.
    const QFont normal = QApplication::font();
    QFont large = normal;
    // Doubling the point size, for example 9 pt becomes 18 pt. The font only reaches widgets
    // created after setApplicationFont, hence a new prompt.
    large.setPointSizeF(normal.pointSizeF() * 2);
    QApplication::setFont(large);
    const std::unique_ptr<QDialog> grown = makePrompt(kind);
    grown->show();
    // The result is checked only after the normal font is restored, so a failure here cannot leave
    // the large font in place for later tests.
    const bool exposed = QTest::qWaitForWindowExposed(grown.get());
    verifyControlsFit(*grown, QSize(387, 173));
    QApplication::setFont(normal);
    QVERIFY(exposed);
    QVERIFY(grown->height() > prompt->height());
}

// Same rows as controlsFit: one for the open prompt, one for the save prompt.
void TestDialogs::capsLockNote_data()
{
    controlsFit_data();
}

// While Caps Lock is on the prompt says so on a line of its own, below
// everything else: the prompt grows by that line and nothing else moves.
void TestDialogs::capsLockNote()
{
    QFETCH(QString, kind);
    bool capsLock = false;
    // The probe now reads the local flag, so the test decides what Caps Lock reports. The probe is
    // reset at the end.
    vorlet::ui::setCapsLockProbe([&capsLock] { return capsLock; });
    const std::unique_ptr<QDialog> prompt = makePrompt(kind);
    prompt->show();
    prompt->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(prompt.get()));
    // The note exists while hidden; it is looked up by name.
    auto* note = prompt->findChild<QLabel*>(QStringLiteral("lblCapsLock"));
    QVERIFY(note);
    const QSize size = prompt->size();
    // Geometry of every control shown before the note appears. The hidden note is not in the map.
    std::map<QString, QRect> places;
    for (const QWidget* control : shownControls(*prompt))
        places[control->objectName()] = control->geometry();

    // Caps Lock goes on and off while the keyboard is in the first field.
    for (const bool on : {true, false, true}) {
        capsLock = on;
        // The Caps Lock key press is what prompts the re-check through the probe.
        QTest::keyClick(field(*prompt, "edPw"), Qt::Key_CapsLock);
        // The note may update after the event is handled, hence polling.
        QTRY_COMPARE(note->isVisible(), on);
        QCOMPARE(note->text(), on ? QStringLiteral("Caps Lock is on.") : QString());
        for (const auto& [name, place] : places)
            QCOMPARE(prompt->findChild<QWidget*>(name)->geometry(), place);
        if (on) {
            QCOMPARE(prompt->width(), size.width());
            // The note lies below Button1, and the prompt grows by at least the note's height.
            QVERIFY(note->geometry().top() >
                    prompt->findChild<QWidget*>(QStringLiteral("Button1"))->geometry().bottom());
            QVERIFY(prompt->height() >= size.height() + note->height());
            // The size from before the note is now the least the prompt may have.
            verifyControlsFit(*prompt, size);
        } else {
            // With the note gone the prompt returns to exactly its earlier size.
            QCOMPARE(prompt->size(), size);
        }
    }
    // Another window takes the keyboard: the note goes.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Losing activation to another window hides the note even though the probe still reports on.
    QTRY_VERIFY(!note->isVisible());
    vorlet::ui::setCapsLockProbe({});
}

#ifdef VORLET_PASSWORD_STRENGTH
// The save prompt says under its fields how long the password typed would
// hold: the line follows the typing, goes when the field is emptied (also by
// a wipe, whose changes are not signalled), and while it is shown the OK
// button and the prompt's bottom move down by its line and nothing else
// moves.
void TestDialogs::strengthLine()
{
    Tfrmpwsave prompt;
    prompt.clear();
    prompt.show();
    QVERIFY(QTest::qWaitForWindowActive(&prompt));
    auto* line = prompt.findChild<QLabel*>(QStringLiteral("lblStrength"));
    QVERIFY(line);
    // The line starts hidden, so the first recorded places are those without it.
    QVERIFY(!line->isVisible());
    const QSize size = prompt.size();
    std::map<QString, QRect> places;
    for (const QWidget* control : shownControls(prompt))
        places[control->objectName()] = control->geometry();
    // Button1's first place is kept for the check after the field is emptied.
    const QRect button = places[QStringLiteral("Button1")];

    QLineEdit* first = field(prompt, "edPw");
    type(first, QStringLiteral("password"));
    QTRY_VERIFY(line->isVisible());
    QCOMPARE(line->text(), QStringLiteral("Offline guessing: less than a second"));
    // Appending to the same entry changes the estimate, showing the line follows the typing.
    type(first, QStringLiteral(" table river house green"));
    QTRY_COMPARE(line->text(), QStringLiteral("Offline guessing: centuries"));

    // How much the prompt grew; Button1 must have moved down by exactly this.
    const int grown = prompt.height() - size.height();
    QVERIFY(grown >= line->height());
    QCOMPARE(prompt.width(), size.width());
    for (const auto& [name, place] : places) {
        const QRect now = prompt.findChild<QWidget*>(name)->geometry();
        // Every recorded control keeps its place except Button1, which moves by the growth.
        QCOMPARE(now, name == QLatin1String("Button1") ? place.translated(0, grown) : place);
    }
    // The line sits between edPw2 and Button1.
    QVERIFY(line->geometry().top() > field(prompt, "edPw2")->geometry().bottom());
    QVERIFY(line->geometry().bottom() < prompt.findChild<QWidget*>(QStringLiteral("Button1"))->geometry().top());
    verifyControlsFit(prompt, size);

    // Emptied by typing, and emptied by the wipe of the next showing.
    first->clear();
    QTRY_VERIFY(!line->isVisible());
    QCOMPARE(prompt.size(), size);
    QCOMPARE(prompt.findChild<QWidget*>(QStringLiteral("Button1"))->geometry(), button);
    type(first, QStringLiteral("xqvbrmkw"));
    QTRY_COMPARE(line->text(), QStringLiteral("Offline guessing: about 3 hours"));
    // Hide, the prompt's own clear (the wipe), and show again must also leave the line hidden and
    // the size as first recorded.
    prompt.hide();
    prompt.clear();
    prompt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&prompt));
    QVERIFY(!line->isVisible());
    QCOMPARE(prompt.size(), size);
}
#endif

void TestDialogs::everyShowingStartsInTheFirstField_data()
{
    // Same rows as controlsFit.
    controlsFit_data();
}

// A prompt left with the keyboard in another control starts again in its
// first field, empty, the next time it is shown.
void TestDialogs::everyShowingStartsInTheFirstField()
{
    QFETCH(QString, kind);
    const std::unique_ptr<QDialog> prompt = makePrompt(kind);
    // Two showings: the second proves that focus moved away before hiding is put back in edPw.
    for (int showing = 0; showing < 2; ++showing) {
        prompt->show();
        QVERIFY(QTest::qWaitForWindowExposed(prompt.get()));
        // The control that has the keyboard whenever the prompt has it.
        QCOMPARE(prompt->focusWidget(), field(*prompt, "edPw"));
        // The save prompt is not cleared here, so its first entry may still hold its initial name
        // text.
        QVERIFY(field(*prompt, "edPw")->text().isEmpty() || kind == QLatin1String("save"));
        // The last control to move focus to: edPw2 for the save prompt, Button1 for the open
        // prompt.
        QWidget* last = kind == QLatin1String("save") ? static_cast<QWidget*>(field(*prompt, "edPw2"))
                                                      : prompt->findChild<QWidget*>(QStringLiteral("Button1"));
        last->setFocus();
        QCOMPARE(prompt->focusWidget(), last);
        prompt->hide();
    }
}

// A text without a final full stop gets one; a text that ends with one is shown unchanged.
void TestDialogs::errorReportText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no full stop") << "Cannot open file /opt/vorlet/bin/vorlet"
                                  << "Cannot open file /opt/vorlet/bin/vorlet.";
    QTest::newRow("full stop already") << "Disk full."
                                       << "Disk full.";
}

void TestDialogs::errorReportText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The report needs no parent. It reaches the observer as kind ErrorReport with the application
    // name as caption.
    vorlet::ui::showErrorReport(text);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].kind, BoxKind::ErrorReport);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Vorlet"));
    QCOMPARE(m_boxes[0].text, shown);
}

// The icon is kept as an int so that QMessageBox::Icon needs no metatype. The information text's
// CR LF must pass unchanged.
void TestDialogs::okBoxes_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::newRow("error") << "error"
                           << "Error" << int(QMessageBox::Critical) << "Passwords do not match!";
    QTest::newRow("information") << "information"
                                 << "Information" << int(QMessageBox::Information) << "a\r\nb";
    QTest::newRow("error report") << "report"
                                  << "Vorlet" << int(QMessageBox::Critical) << "Disk full.";
}

// The real boxes, as a user sees them: caption, icon, one "OK" that Enter
// presses, text as given, in the middle of the screen.
void TestDialogs::okBoxes()
{
    QFETCH(QString, which);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(QString, text);
    // Without the observer the real QMessageBox comes up, modal.
    vorlet::ui::setBoxObserver({});
    // A window in a corner, active, as the parent: the box still stands in
    // the middle of the screen, not over it.
    QWidget window;
    window.setGeometry(10, 10, 200, 150);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QString seenCaption;
    QString seenText;
    int seenIcon = -1;
    QStringList buttons;
    // A start far off centre, so that if the box is never seen the centring check below fails.
    QPoint offCentre(-1000, -1000);
    bool watchdog = false;
    // The zero timer has no context and fires inside the box's modal loop, where the active modal
    // widget is the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no box, nothing is recorded and the comparisons below fail.
        if (!box)
            return;
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        for (const QAbstractButton* button : box->buttons())
            buttons << button->text();
        offCentre = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        // The box's own watchdog: done(0) ends its loop after 5 s if Return did not.
        QTimer::singleShot(5000, box, [box, &watchdog] {
            watchdog = true;
            box->done(0);
        });
        // Return must press the single OK button, ending the box.
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Each kind of box is shown with the corner window as parent, except the error report, which
    // takes none.
    if (which == QLatin1String("error"))
        vorlet::ui::showError(&window, text);
    else if (which == QLatin1String("information"))
        vorlet::ui::showInformation(&window, text);
    else
        vorlet::ui::showErrorReport(text);

    QVERIFY(!watchdog);
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenText, text);
    QCOMPARE(buttons, QStringList{"OK"});
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

// confirm answers No to Escape and None to a title-bar close. askToSave answers Cancel to both,
// and Cancel when the Cancel button is clicked.
void TestDialogs::confirmAnswers_data()
{
    QTest::addColumn<bool>("closeQuestion");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Enter presses the default") << false << "enter" << Answer::Yes;
    QTest::newRow("No clicked") << false << "&No" << Answer::No;
    QTest::newRow("Escape") << false << "escape" << Answer::No;
    QTest::newRow("title-bar close") << false << "close" << Answer::None;
    // The question asked before text would be lost: every way out but Yes
    // and No takes back what asked.
    QTest::newRow("close question: Enter") << true << "enter" << Answer::Yes;
    QTest::newRow("close question: No clicked") << true << "&No" << Answer::No;
    QTest::newRow("close question: Cancel clicked") << true << "Cancel" << Answer::Cancel;
    QTest::newRow("close question: Escape") << true << "escape" << Answer::Cancel;
    QTest::newRow("close question: title-bar close") << true << "close" << Answer::Cancel;
}

void TestDialogs::confirmAnswers()
{
    QFETCH(bool, closeQuestion);
    QFETCH(QString, action);
    QFETCH(Answer, answer);
    // The real box is needed to read its buttons and default.
    vorlet::ui::setBoxObserver({});

    QString caption;
    int icon = -1;
    QStringList buttons;
    QString defaultButton;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        caption = box->windowTitle();
        icon = box->icon();
        for (const QAbstractButton* button : box->buttons())
            buttons << button->text();
        // Empty when the box has no default button, so the later comparison fails.
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (action == QLatin1String("enter")) {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (action == QLatin1String("escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (action == QLatin1String("close")) {
            box->close();
        } else {
            // The button whose text equals the action is clicked; for example "&No" includes the
            // mnemonic ampersand.
            for (QAbstractButton* button : box->buttons())
                if (button->text() == action)
                    QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    // Both questions are asked with no parent window.
    const Answer given = closeQuestion
        ? vorlet::ui::askToSave(nullptr, QStringLiteral("Do you want to save this file?"))
        : vorlet::ui::confirm(nullptr, QStringLiteral("Save changes?"));

    QCOMPARE(given, answer);
    QCOMPARE(caption, QStringLiteral("Confirm"));
    QCOMPARE(icon, int(QMessageBox::Question));
    // Sorting makes the comparison independent of the order the box lays out its buttons. '&'
    // sorts before letters, so "&No", "&Yes", "Cancel".
    buttons.sort();
    const QStringList expected = closeQuestion ? QStringList{"&No", "&Yes", "Cancel"} : QStringList{"&No", "&Yes"};
    QCOMPARE(buttons, expected);
    QCOMPARE(defaultButton, QStringLiteral("&Yes"));
}

// QTEST_MAIN creates the application and runs the private slots in order, calling init before and
// cleanup after each test function.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
