// Vorlet — tests of Find, Find Next, Find Previous, Replace, Replace All and
// Go To Line in the main window on the offscreen platform: matches by case
// and whole word, wrapping with its note, Replace All as one step for Undo,
// and the keys that reach them.
// SPDX-License-Identifier: MIT
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app/editorwindows.h"
#include "app/editpane.h"
#include "app/finddialog.h"
#include "app/messageboxes.h"
#include "app/vorletapplication.h"
#include "editor/documentcommands.h"

using namespace vorlet::ui;

namespace {

const QString TEXT = QStringLiteral("alpha beta Alpha\nbeta alphabet alpha");
const QString WRAPPED_TO_START = QStringLiteral("Passed the end of the document; continued from the beginning.");
const QString WRAPPED_TO_END = QStringLiteral("Passed the beginning of the document; continued from the end.");

} // namespace

class TestFind : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<EditorWindows> w;

    TfrmMain& main() { return w->frmMain; }
    EditPane& pane() { return *w->frmMain.mTxt; }
    QAction* action(const char* name) { return main().findChild<QAction*>(QLatin1String(name)); }
    FindDialog& dialog() { return *main().dlgFind; }
    template <class T>
    T* control(const char* name)
    {
        return dialog().findChild<T*>(QLatin1String(name));
    }
    QString status() { return main().sbar->currentMessage(); }
    // The selection as [start, end).
    std::pair<int, int> selection()
    {
        const QTextCursor c = pane().textCursor();
        return {c.selectionStart(), c.selectionEnd()};
    }
    void setSearch(const QString& text, bool matchCase, bool wholeWord)
    {
        control<QLineEdit>("edFind")->setText(text);
        control<QCheckBox>("cbMatchCase")->setChecked(matchCase);
        control<QCheckBox>("cbWholeWord")->setChecked(wholeWord);
    }
    void caretAt(int position)
    {
        QTextCursor c = pane().textCursor();
        c.setPosition(position);
        pane().setTextCursor(c);
    }

private slots:
    void init()
    {
        setBoxObserver([](BoxKind, const QString&, const QString&) { return Answer::No; });
        w = std::make_unique<EditorWindows>();
        main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
        pane().setPlainText(TEXT);
        caretAt(0);
    }

    void cleanup()
    {
        w.reset();
        setBoxObserver({});
    }

    void findNextAndPrevious_data()
    {
        using Stops = QList<std::pair<int, int>>;
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<Stops>("stops");
        QTest::addColumn<int>("wrapsAt"); // index in stops of the first match after the wrap
        // "alpha" at 0, "Alpha" at 11, "alpha"bet at 22, "alpha" at 31.
        QTest::newRow("any case") << false << false << false << Stops{{0, 5}, {11, 16}, {22, 27}, {31, 36}, {0, 5}}
                                  << 4;
        QTest::newRow("match case") << true << false << false << Stops{{0, 5}, {22, 27}, {31, 36}, {0, 5}} << 3;
        QTest::newRow("whole word") << false << true << false << Stops{{0, 5}, {11, 16}, {31, 36}, {0, 5}} << 3;
        QTest::newRow("both") << true << true << false << Stops{{0, 5}, {31, 36}, {0, 5}} << 2;
        QTest::newRow("backward") << false << false << true << Stops{{31, 36}, {22, 27}, {11, 16}, {0, 5}, {31, 36}}
                                  << 4;
    }

    void findNextAndPrevious()
    {
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, backward);
        using Stops = QList<std::pair<int, int>>;
        QFETCH(Stops, stops);
        QFETCH(int, wrapsAt);
        setSearch(QStringLiteral("alpha"), matchCase, wholeWord);
        caretAt(backward ? int(TEXT.size()) : 0);
        for (int i = 0; i < stops.size(); ++i) {
            action(backward ? "FindPrevious1" : "FindNext1")->trigger();
            QCOMPARE(selection(), stops[i]);
            QCOMPARE(status(), i == wrapsAt ? (backward ? WRAPPED_TO_END : WRAPPED_TO_START) : QString());
        }
    }

    void notFoundLeavesTheSelection()
    {
        caretAt(6);
        setSearch(QStringLiteral("gamma"), false, false);
        action("FindNext1")->trigger();
        QCOMPARE(selection(), std::make_pair(6, 6));
        QCOMPARE(status(), QStringLiteral("Cannot find \"gamma\""));
        // Found in its own case only.
        setSearch(QStringLiteral("ALPHA"), true, false);
        action("FindNext1")->trigger();
        QCOMPARE(selection(), std::make_pair(6, 6));
    }

    void keysOpenTheDialogAndSearch()
    {
        QApplication::setActiveWindow(&main());
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        pane().setFocus();
        // F3 with nothing to look for yet opens Find, with the selection in it.
        QTextCursor c = pane().textCursor();
        c.setPosition(6);
        c.setPosition(10, QTextCursor::KeepAnchor);
        pane().setTextCursor(c);
        QTest::keyClick(&main(), Qt::Key_F3);
        QTRY_VERIFY(dialog().isVisible());
        QCOMPARE(dialog().windowTitle(), QStringLiteral("Find"));
        QCOMPARE(control<QLineEdit>("edFind")->text(), QStringLiteral("beta"));
        QVERIFY(!control<QLineEdit>("edReplace")->isVisible());
        // Enter in the dialog finds the next one; the dialog stays for more.
        QTest::keyClick(control<QLineEdit>("edFind"), Qt::Key_Return);
        QCOMPARE(selection(), std::make_pair(17, 21));
        QVERIFY(dialog().isVisible());
        // F3 there too: the next one, from the other end.
        QApplication::setActiveWindow(&dialog());
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        QTest::keyClick(control<QLineEdit>("edFind"), Qt::Key_F3);
        QCOMPARE(selection(), std::make_pair(6, 10));
        QCOMPARE(status(), WRAPPED_TO_START);
        QTest::keyClick(control<QLineEdit>("edFind"), Qt::Key_F3);
        QCOMPARE(selection(), std::make_pair(17, 21));

        QApplication::setActiveWindow(&main());
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        QTest::keyClick(&main(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(selection(), std::make_pair(6, 10));
        QTest::keyClick(&main(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(dialog().windowTitle(), QStringLiteral("Replace"));
        QVERIFY(control<QLineEdit>("edReplace")->isVisible());
    }

    // When Replace replaces is the editor logic's rule, tested there; here
    // the button reaches it, and the pane's own search tells an occurrence
    // (in any case, as a whole word) from other text.
    void replaceButtonReplacesAnOccurrenceThenFinds()
    {
        action("Replace1")->trigger();
        setSearch(QStringLiteral("alpha"), false, true);
        control<QLineEdit>("edReplace")->setText(QStringLiteral("omega"));
        QPushButton* replace = control<QPushButton>("btnReplace");
        // The caret selects nothing: the first click only finds.
        replace->click();
        QCOMPARE(pane().toPlainText(), TEXT);
        QCOMPARE(selection(), std::make_pair(0, 5));
        replace->click();
        QCOMPARE(pane().toPlainText(), QStringLiteral("omega beta Alpha\nbeta alphabet alpha"));
        QCOMPARE(selection(), std::make_pair(11, 16));
        // "alpha" inside "alphabet" is no whole word.
        caretAt(22);
        QTextCursor c = pane().textCursor();
        c.setPosition(27, QTextCursor::KeepAnchor);
        pane().setTextCursor(c);
        replace->click();
        QCOMPARE(pane().toPlainText(), QStringLiteral("omega beta Alpha\nbeta alphabet alpha"));
        QCOMPARE(selection(), std::make_pair(31, 36));
    }

    void replaceAllIsOneUndoStep()
    {
        action("Replace1")->trigger();
        setSearch(QStringLiteral("alpha"), false, false);
        // The replacement holds what is searched for: it is not found again.
        control<QLineEdit>("edReplace")->setText(QStringLiteral("<alpha>"));
        control<QPushButton>("btnReplaceAll")->click();
        const QString replaced = QStringLiteral("<alpha> beta <alpha>\nbeta <alpha>bet <alpha>");
        QCOMPARE(pane().toPlainText(), replaced);
        QCOMPARE(status(), QStringLiteral("Replaced 4 occurrences."));
        QVERIFY(main().commands().state().Modified);

        main().tmrUndoTimer();
        action("Undo1")->trigger();
        QCOMPARE(pane().toPlainText(), TEXT);
        action("Undo1")->trigger();
        QCOMPARE(pane().toPlainText(), replaced);

        // A read-only pane changes nothing.
        setSearch(QStringLiteral("beta"), false, false);
        pane().setReadOnly(true);
        control<QPushButton>("btnReplaceAll")->click();
        QCOMPARE(pane().toPlainText(), replaced);
    }

    void goToLine()
    {
        pane().setPlainText(QStringLiteral("one\ntwo\nthree\nfour"));
        int offered = 0;
        QString label;
        QTimer::singleShot(0, this, [&] {
            auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(input);
            offered = input->intValue();
            label = input->labelText();
            input->setIntValue(3);
            input->accept();
        });
        action("GoTo1")->trigger();
        QCOMPARE(offered, 1);
        QCOMPARE(label, QStringLiteral("&Line number (1 to 4):"));
        QCOMPARE(pane().textCursor().blockNumber(), 2);
        QCOMPARE(pane().textCursor().positionInBlock(), 0);

        // Cancel leaves the caret.
        QTimer::singleShot(0, this, [] { QApplication::activeModalWidget()->close(); });
        action("GoTo1")->trigger();
        QCOMPARE(pane().textCursor().blockNumber(), 2);

        // A line past the last is refused with a word, and the dialog comes
        // back with the number for correcting.
        QStringList said;
        vorlet::ui::setBoxObserver([&said](vorlet::ui::BoxKind, const QString&, const QString& text) {
            said << text;
            return vorlet::ui::Answer::Yes;
        });
        int showings = 0;
        std::function<void()> answer = [&] {
            auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(input);
            ++showings;
            input->setIntValue(showings == 1 ? 9 : 4);
            if (showings == 2)
                QCOMPARE(said, QStringList{"The line number is beyond the total number of lines."});
            else
                QTimer::singleShot(0, this, answer);
            input->accept();
        };
        QTimer::singleShot(0, this, answer);
        action("GoTo1")->trigger();
        vorlet::ui::setBoxObserver({});
        QCOMPARE(showings, 2);
        QCOMPARE(pane().textCursor().blockNumber(), 3);
    }

    // The status bar shows the caret's line and column while it shows no note.
    void caretPositionInTheStatusBar()
    {
        pane().setPlainText(QStringLiteral("one\ntwo\tx\nthree"));
        QTextCursor caret = pane().textCursor();
        caret.setPosition(8); // after "two\t"
        pane().setTextCursor(caret);
        auto* position = main().findChild<QLabel*>(QStringLiteral("lblPosition"));
        QVERIFY(position);
        QCOMPARE(position->text(), QStringLiteral("Ln 2, Col 5"));
        main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
        QVERIFY(position->isVisible());
        main().sbar->showMessage(QStringLiteral("a note"));
        QVERIFY(!position->isVisible());
        main().sbar->clearMessage();
        QVERIFY(position->isVisible());
    }
};

int main(int argc, char** argv)
{
    VorletApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    TestFind test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_find.moc"
