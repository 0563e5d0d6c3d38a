// Vorlet — tests of the main window on the offscreen platform: the edit
// actions' enabled states, one-step undo, Time/Date and the progress
// indicator with clocks the test controls, Set Font, the keys of the pane,
// Delete, Print to a PDF file and the print and page dialogs.
// SPDX-License-Identifier: MIT
#include <memory>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/editorwindows.h"
#include "app/editpane.h"
#include "app/fileprogress.h"
#include "app/messageboxes.h"
#include "app/vorletapplication.h"
#include "app/windowplacement.h"
#include "editor/documentcommands.h"

using namespace vorlet::ui;

// Each test slot gets a fresh EditorWindows from init and loses it in cleanup. init also resets
// the clipboard and the box observer, so no test sees another's windows, prompts or copied text.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Owned here and reset in cleanup, so each test's windows are destroyed before the next init
    // builds new ones.
    std::unique_ptr<EditorWindows> w;
    // Every message box shown during a test, recorded as "caption|text" by the observer. Tests
    // compare it to tell which prompts appeared; for example, closeAsksOnlyForUnsavedText expects
    // exactly one entry for the save question.
    QStringList boxes;

    TfrmMain& main() { return w->frmMain; }
    EditPane& pane() { return *w->frmMain.mTxt; }
    // Finds the action by object name among the main window's children. It returns null when no
    // child has that name, so a misspelt name fails at the call that dereferences it.
    QAction* action(const char* name) { return main().findChild<QAction*>(QLatin1String(name)); }
    QToolButton* button(const char* name) { return main().findChild<QToolButton*>(QLatin1String(name)); }

    // Runs the undo timer's handler directly instead of waiting for the timer, so the enabled
    // state of Undo1 and tbUndo is current when both are compared with the expected value.
    void checkUndoEnabled(bool enabled)
    {
        main().tmrUndoTimer();
        QCOMPARE(action("Undo1")->isEnabled(), enabled);
        QCOMPARE(button("tbUndo")->isEnabled(), enabled);
    }

private slots:
    void init()
    {
        boxes.clear();
        // Every box is answered No, so prompts such as the New confirmation leave the document
        // untouched unless a test installs another observer.
        setBoxObserver([this](BoxKind, const QString& caption, const QString& text) {
            boxes << caption + QLatin1Char('|') + text;
            return Answer::No;
        });
        // Emptying the clipboard first makes Paste start disabled, which
        // cutCopyPasteFollowSelectionAndClipboard checks before anything is copied.
        QGuiApplication::clipboard()->clear();
        w = std::make_unique<EditorWindows>();
        main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
        pane().setFocus();
    }

    void cleanup()
    {
        // The windows are destroyed while the recording observer is still set, so any box shown
        // during teardown still goes to this test's observer.
        w.reset();
        setBoxObserver({});
    }

    void startsWithDocument1()
    {
        QCOMPARE(main().windowTitle(), QStringLiteral("Document1 - Vorlet"));
        QVERIFY(pane().document()->isEmpty());
        // A fresh window has no history, so both Undo controls must be disabled.
        checkUndoEnabled(false);
        // The prompts and the About box exist from the start, hidden.
        QVERIFY(main().openPrompt() && main().savePrompt() && main().aboutBox());
        QVERIFY(!main().openPrompt()->isVisible());
    }

    void cutCopyPasteFollowSelectionAndClipboard()
    {
        // Checks the four Cut and Copy actions and the two toolbar buttons together; QVERIFY2
        // names the first one that disagrees.
        const auto cutCopyEnabled = [this](bool enabled) {
            for (const char* name : {"Cut2", "Copy2", "Cut1", "Copy1"})
                QVERIFY2(action(name)->isEnabled() == enabled, name);
            for (const char* name : {"tbCut", "tbCopy"})
                QVERIFY2(button(name)->isEnabled() == enabled, name);
        };
        const auto pasteEnabled = [this](bool enabled) {
            QCOMPARE(action("Paste2")->isEnabled(), enabled);
            QCOMPARE(action("Paste1")->isEnabled(), enabled);
            QCOMPARE(button("tbPaste")->isEnabled(), enabled);
        };
        cutCopyEnabled(false);
        pasteEnabled(false);

        QTest::keyClicks(&pane(), QStringLiteral("hello world"));
        cutCopyEnabled(false);
        // After typing, nothing is selected; two Shift+Left select "ld", the last two characters
        // of "hello world", which Copy then puts on the clipboard.
        QTest::keyClick(&pane(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&pane(), Qt::Key_Left, Qt::ShiftModifier);
        cutCopyEnabled(true);

        // The toolbar's Copy and Paste work through the edit actions.
        button("tbCopy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ld"));
        pasteEnabled(true);
        QTest::keyClick(&pane(), Qt::Key_Home);
        cutCopyEnabled(false);
        // With the caret at Home and no selection, Paste inserts "ld" before "hello", giving
        // "ldhello world".
        button("tbPaste")->click();
        QCOMPARE(pane().toPlainText(), QStringLiteral("ldhello world"));
        QTest::keyClick(&pane(), Qt::Key_End);
        // End followed by Shift+Home selects the whole single line, so Cut1 empties the document
        // and puts all of it on the clipboard.
        QTest::keyClick(&pane(), Qt::Key_Home, Qt::ShiftModifier);
        action("Cut1")->trigger();
        QVERIFY(pane().document()->isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ldhello world"));

        // Emptying the clipboard disables Paste again, so Paste follows the clipboard's content
        // and not the selection.
        QGuiApplication::clipboard()->clear();
        pasteEnabled(false);
    }

    void copyKeepsTheTextAsCopied()
    {
        // Line breaks become line feeds; a no-break space stays one.
        const QString text = QStringLiteral("one\u00A0two\nthree");
        pane().setPlainText(text);
        QTest::keyClick(&pane(), Qt::Key_A, Qt::ControlModifier);
        action("Copy1")->trigger();
        // Typing over the selection leaves the clipboard as it was.
        QTest::keyClicks(&pane(), QStringLiteral("x"));
        QCOMPARE(pane().toPlainText(), QStringLiteral("x"));
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        // Only the plain-text format is offered, with no rich-text copy alongside it.
        QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(copied->text(), text);
        action("Paste1")->trigger();
        // Internally the pane keeps U+2029 for each line break, while the copied text at 448 has a
        // line feed there.
        QCOMPARE(pane().rawText(), QStringLiteral("xone\u00A0two\u2029three"));
    }

    void undoIsOneStepThatRedoes()
    {
        QTest::keyClicks(&pane(), QStringLiteral("one"));
        // The undo timer enables the controls within 100 ms of typing.
        QTRY_VERIFY_WITH_TIMEOUT(action("Undo1")->isEnabled(), 1000);
        QVERIFY(button("tbUndo")->isEnabled());

        QTest::keyClick(&pane(), Qt::Key_Return);
        QTest::keyClicks(&pane(), QStringLiteral("two"));
        // Only the prefix is checked after Undo, so this line does not fix whether the line break
        // is undone as well.
        action("Undo1")->trigger();
        const QString afterUndo = pane().toPlainText();
        QVERIFY(afterUndo.startsWith(QStringLiteral("one")) && !afterUndo.contains(QStringLiteral("two")));
        checkUndoEnabled(true);
        // Undoing again re-does, and Ctrl+Z in the pane is the same command.
        button("tbUndo")->click();
        QCOMPARE(pane().toPlainText(), QStringLiteral("one\ntwo"));
        QTest::keyClick(&pane(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pane().toPlainText(), afterUndo);
        QTest::keyClick(&pane(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pane().toPlainText(), QStringLiteral("one\ntwo"));

        // Setting the whole text (New) empties the history.
        main().tbNewFileClick(); // the confirmation box answers No
        QCOMPARE(boxes.size(), 1);
        pane().selectAll();
        QTest::keyClick(&pane(), Qt::Key_Delete);
        boxes.clear();
        // From here every box is answered Yes, so the second New goes through to Document2 with an
        // empty history.
        setBoxObserver([](BoxKind, const QString&, const QString&) { return Answer::Yes; });
        main().tbNewFileClick();
        QCOMPARE(main().windowTitle(), QStringLiteral("Document2 - Vorlet"));
        checkUndoEnabled(false);
    }

    void timeDate_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("withTime");
        // The rows differ only in the time. At 15:04:05 the time is appended after a space; at
        // midnight, and also half a second past it, only the date is expected, so the midnight
        // case must disregard milliseconds.
        const QDate day(2024, 2, 29);
        QTest::newRow("afternoon") << QDateTime(day, QTime(15, 4, 5)) << true;
        QTest::newRow("midnight") << QDateTime(day, QTime(0, 0, 0)) << false;
        QTest::newRow("midnight and a half second") << QDateTime(day, QTime(0, 0, 0, 500)) << false;
    }

    void timeDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(bool, withTime);
        // A fixed clock makes the inserted text predictable. The expected string uses the same
        // system locale, with a short date and a long time.
        main().setClock([now] { return now; });
        const QLocale locale = QLocale::system();
        QString expected = locale.toString(now.date(), QLocale::ShortFormat);
        if (withTime)
            expected += QLatin1Char(' ') + locale.toString(now.time(), QLocale::LongFormat);

        // With a selection the date and time replace it, and the insertion
        // cannot be undone: the history is emptied.
        QTest::keyClicks(&pane(), QStringLiteral("at XX."));
        // In "at XX.", Left steps before the period and two Shift+Left select "XX". F5 therefore
        // replaces only "XX", and the period stays at the end.
        QTest::keyClick(&pane(), Qt::Key_Left);
        QTest::keyClick(&pane(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&pane(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&pane(), Qt::Key_F5);
        QCOMPARE(pane().toPlainText(), QStringLiteral("at ") + expected + QStringLiteral("."));
        checkUndoEnabled(false);
        QVERIFY(main().commands().state().Modified);
    }

    void setFontCancelKeepsThePanesFont()
    {
        const QFont before = pane().font();
        QFont other = before;
        // pixelSize() is -1 when the font was set in points, and then 30 pixels is used. Either
        // way, the new font differs from the pane's in both size and italic.
        other.setPixelSize(before.pixelSize() > 0 ? before.pixelSize() + 9 : 30);
        other.setItalic(!before.italic());
        for (const bool accept : {false, true}) {
            QString shownFamily;
            // The zero-delay timer fires inside the dialog's modal loop, so it can read the
            // dialog's starting font and close the dialog before trigger() returns.
            QTimer::singleShot(0, this, [this, other, accept, &shownFamily] {
                // The dialog starts from the pane's font; the user picks another.
                shownFamily = main().fd->currentFont().family();
                main().fd->setCurrentFont(other);
                accept ? main().fd->accept() : main().fd->reject();
            });
            action("SetFont1")->trigger();
            // Families are compared without regard to case.
            QCOMPARE(shownFamily.toLower(), before.family().toLower());
            if (accept)
                QCOMPARE(pane().font().italic(), other.italic());
            else
                QCOMPARE(pane().font(), before);
        }
    }

    void paneKeys()
    {
        QTest::keyClick(&pane(), Qt::Key_A);
        // Tab is typed as a character instead of moving focus away from the pane.
        QTest::keyClick(&pane(), Qt::Key_Tab);
        QVERIFY(pane().hasFocus());
        // Shift+Enter breaks the line like Enter, so the file gets CR LF.
        QTest::keyClick(&pane(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(&pane(), Qt::Key_B);
        // The break after the tab is U+2029, a paragraph separator, and not the U+2028 line
        // separator a plain QTextEdit inserts for Shift+Enter.
        QCOMPARE(pane().rawText(), QStringLiteral("a\t\u2029b"));
    }

    void printAndPageSetupShowTheirDialogs()
    {
        QTest::keyClicks(&pane(), QStringLiteral("text"));
        // Print, its button and Page Setup each bring up their dialog;
        // cancelled, they change nothing.
        for (const char* name : {"Print1", "PageSetup1", "tbPrint"}) {
            // All three names, tbPrint included, are looked up as QActions here rather than
            // through button().
            QVERIFY2(action(name) && action(name)->isEnabled(), name);
            QString shown;
            // If no modal widget is active, shown stays empty and the comparison below fails,
            // naming the dialog that was expected.
            QTimer::singleShot(0, this, [&shown] {
                QWidget* modal = QApplication::activeModalWidget();
                shown = modal ? modal->objectName() : QString();
                if (modal)
                    modal->close();
            });
            action(name)->trigger();
            // Print1 and tbPrint both expect "dlgPrint"; only PageSetup1 expects "dlgPageSetup".
            QCOMPARE(shown, QLatin1String(qstrcmp(name, "PageSetup1") == 0 ? "dlgPageSetup" : "dlgPrint"));
        }
        QCOMPARE(pane().toPlainText(), QStringLiteral("text"));
        QCOMPARE(main().windowTitle(), QStringLiteral("Document1 - Vorlet"));
        QVERIFY(boxes.isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void printToAPdfFileHoldsTheText_data()
    {
        QTest::addColumn<bool>("selectionOnly");
        QTest::addColumn<QString>("printed");
        QTest::newRow("whole text") << false << QStringLiteral("Printed line one\nGr\u00FC\u00DFe, line two");
        QTest::newRow("selection") << true << QStringLiteral("Gr\u00FC\u00DFe, line two");
    }

    void printToAPdfFileHoldsTheText()
    {
        QFETCH(bool, selectionOnly);
        QFETCH(QString, printed);
        pane().setPlainText(QStringLiteral("Printed line one\nGr\u00FC\u00DFe, line two"));
        pane().moveCursor(QTextCursor::End);
        // Moving to End and then to the start of the block with KeepAnchor selects the second
        // line. The "selection" row expects that line printed alone.
        pane().moveCursor(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        printer.setPrintRange(selectionOnly ? QPrinter::Selection : QPrinter::AllPages);
        main().printPane(printer);
        QFile pdf(printer.outputFileName());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The first five bytes confirm that a PDF was written before the external tools read it.
        QVERIFY(pdf.read(5) == "%PDF-");
        // Returns an empty string if the program is still running after 30 seconds or exits
        // non-zero, so a failing tool shows up as a mismatch in the comparison.
        const auto run = [](const QString& program, const QStringList& arguments) {
            QProcess p;
            p.start(QStandardPaths::findExecutable(program), arguments);
            if (!p.waitForFinished(30000) || p.exitCode() != 0)
                return QString();
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        // The test is skipped, not failed, if any one of the three tools is missing; all three are
        // checked before any of them runs.
        for (const char* tool : {"pdftotext", "pdffonts", "pdftohtml"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("poppler-utils is not installed");
        }
        // The text, and below it the number of its one page.
        QCOMPARE(run(QStringLiteral("pdftotext"),
                     {QStringLiteral("-enc"), QStringLiteral("UTF-8"), printer.outputFileName(), QStringLiteral("-")})
                     .trimmed(),
                 printed + QStringLiteral("\n\n1"));

        // In the pane's font (a PDF names it without spaces), at about the
        // size it has on the screen: 12 pixels at 96 dpi are 9 pt. (On paper
        // 12 pixels would be 0.7 pt at the printer's 1200 dpi.)
        const QString family = QFontInfo(pane().font()).family().remove(QLatin1Char(' '));
        // The family, without its spaces, must appear in the font list; on failure the message
        // shows the family that was looked for.
        QVERIFY2(run(QStringLiteral("pdffonts"), {printer.outputFileName()}).contains(family), qPrintable(family));
        const QString layout = run(QStringLiteral("pdftohtml"),
                                   {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                    QStringLiteral("-zoom"), QStringLiteral("1"), printer.outputFileName()});
        // Every font size in the XML layout must lie between 9 and 11, a margin around the
        // expected 9 pt. At least one size must be found; otherwise the whole layout is printed.
        const QRegularExpression fontSize(QStringLiteral("<fontspec [^>]*size=\"(\\d+)\""));
        int sizes = 0;
        for (const QRegularExpressionMatch& m : fontSize.globalMatch(layout)) {
            const int points = m.captured(1).toInt();
            QVERIFY2(points >= 9 && points <= 11, qPrintable(m.captured(0)));
            ++sizes;
        }
        QVERIFY2(sizes > 0, qPrintable(layout));
    }

    void windowFitsTheScreen()
    {
        // At twice the scale a 1280 x 1024 screen offers 640 x 512 (less a task bar).
        const QRect available(0, 0, 640, 482);
        // Each pair is a frame and its expected fitted frame. In the first, width 696 exceeds 640
        // and becomes 640 at x 0, and y 107 + 480 = 587 exceeds 482, so y becomes 482 - 480 = 2.
        // In the third, x 500 + 300 = 800 > 640 gives x 340, and y 400 + 200 = 600 > 482 gives y
        // 282. In the fourth, the negative origin moves to 0 and the height of 900 is cut to 482.
        const QList<std::pair<QRect, QRect>> cases = {
            {{196, 107, 696, 480}, {0, 2, 640, 480}},
            {{10, 20, 300, 200}, {10, 20, 300, 200}},
            {{500, 400, 300, 200}, {340, 282, 300, 200}},
            {{-50, -10, 300, 900}, {0, 0, 300, 482}},
        };
        for (const auto& [frame, fitted] : cases)
            QCOMPARE(fittedFrame(frame, available), fitted);
        // An area that starts at x 1280: the frame at x 100 is moved to that left edge, and y 100
        // is kept.
        QCOMPARE(fittedFrame({100, 100, 300, 200}, {1280, 0, 1280, 1024}), QRect(1280, 100, 300, 200));

        // The real window, on the test's screen.
        QTRY_VERIFY(main().screen()->availableGeometry().contains(main().frameGeometry()));
    }

    void deleteRemovesTheSelectionAndIsEnabledLikeCut()
    {
        QAction* del = action("Delete1");
        QVERIFY(!del->isEnabled());
        QTest::keyClicks(&pane(), QStringLiteral("one two"));
        QVERIFY(!del->isEnabled());
        // Ctrl+Shift+Left selects back to the start of the word "two", so Delete leaves "one ".
        QTest::keyClick(&pane(), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(del->isEnabled());
        del->trigger();
        QCOMPARE(pane().toPlainText(), QStringLiteral("one "));
        QVERIFY(!del->isEnabled());
        // One step for Undo, like any other edit.
        checkUndoEnabled(true);
        action("Undo1")->trigger();
        QCOMPARE(pane().toPlainText(), QStringLiteral("one two"));
    }

    void progressShowsOnlyAfterHalfASecond()
    {
        QStatusBar bar;
        FileProgress progress(&bar);
        // Captured by reference, so changing now moves the progress clock's time.
        qint64 now = 1000;
        progress.setClock([&now] { return now; });
        bar.show();
        auto* indicator = bar.findChild<QProgressBar*>();
        QVERIFY(indicator);
        // When it shows is the pacer's rule, tested with it; here the bar
        // follows it, with the busy cursor.
        progress.start(4000);
        progress.advance(1000);
        QVERIFY(!indicator->isVisible());
        now += 500;
        progress.advance(2000);
        QVERIFY(indicator->isVisible());
        QCOMPARE(indicator->value(), indicator->maximum() / 2);
        QVERIFY(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor);
        progress.finish();
        QVERIFY(!indicator->isVisible());
        // finish() hides the bar and leaves no override cursor in place.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void closeAsksOnlyForUnsavedText()
    {
        // An unmodified document closes without any box.
        main().close();
        QVERIFY(!main().isVisible());
        QVERIFY(boxes.isEmpty());

        main().show();
        QTest::keyClicks(&pane(), QStringLiteral("x"));
        // Yes, then the Save As dialog is cancelled: the window stays.
        setBoxObserver([this](BoxKind, const QString& caption, const QString& text) {
            boxes << caption + QLatin1Char('|') + text;
            return Answer::Yes;
        });
        // The timer's context is the Save As dialog, and it rejects the dialog once its modal loop
        // runs. close() then returns false, and the text stays.
        QTimer::singleShot(0, main().sd, [this] { main().sd->reject(); });
        QVERIFY(!main().close());
        QCOMPARE(boxes, QStringList{QStringLiteral("Confirm|Do you want to save this file?")});
        QCOMPARE(pane().toPlainText(), QStringLiteral("x"));
    }
};

int main(int argc, char** argv)
{
    VorletApplication app(argc, argv);
    // Closing the main window in closeAsksOnlyForUnsavedText must not make the application quit
    // while the remaining tests are still to run.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mainwindow.moc"
