// Vorlet — end-to-end tests of the editor: type, Save As, New, Open, once
// through the real file dialogs and prompts typed into key by key; the
// others queue the dialogs' answers (TfrmMain::nextAnswers) and show none.
// Files checked with vorlet-cli; wrong passwords, I/O errors, both text
// encodings byte for byte, and commands asked for while a save is under way.
// SPDX-License-Identifier: MIT
#include <memory>
#include <string>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/editorwindows.h"
#include "app/editpane.h"
#include "app/messageboxes.h"
#include "app/nextanswers.h"
#include "app/vorletapplication.h"
#include "editor/documentcommands.h"
#include "modalscript.h"

using namespace vorlet::ui;

namespace {

const QString CLI = QStringLiteral(VORLET_BIN_DIR "/vorlet-cli");

// Runs vorlet-cli with the password's bytes as the line of a file (the empty
// password allowed); returns its standard output.
QByteArray cli(const QStringList& args, const QByteArray& password, const QByteArray& input, int* exitCode = nullptr)
{
    QTemporaryDir dir;
    QFile pw(dir.filePath(QStringLiteral("pw")));
    const QByteArray line = password + '\n';
    if (!pw.open(QIODevice::WriteOnly) || pw.write(line) != line.size())
        qFatal("cannot write the password file");
    pw.close();
    QStringList options{QStringLiteral("--password-file"), pw.fileName()};
    if (password.isEmpty() && args.front() == QStringLiteral("encrypt"))
        options << QStringLiteral("--allow-empty-password");
    QProcess p;
    p.start(CLI, QStringList(args.front()) << options << args.mid(1));
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        qFatal("vorlet-cli did not finish");
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput();
}

// The bytes of a literal, zero bytes included.
template <size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Box {
    BoxKind kind;
    QString text;
};

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

/**
 * A file dialog or password prompt that comes up while the script has no
 * step for it: its answer was not queued, so it is recorded and cancelled
 * at once rather than left waiting for a user who never comes.
 */
class UnansweredDialogs : public QObject {
public:
    explicit UnansweredDialogs(const ModalScript& script) : m_script(script) { qApp->installEventFilter(this); }
    ~UnansweredDialogs() override { qApp->removeEventFilter(this); }

    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && m_script.done() &&
            (qobject_cast<QFileDialog*>(dialog) || dialog->inherits("TfrmPwOpen") || dialog->inherits("Tfrmpwsave"))) {
            shown << QLatin1String(dialog->metaObject()->className());
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

private:
    const ModalScript& m_script;
};

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<EditorWindows> w;
    std::unique_ptr<ModalScript> script;
    std::unique_ptr<UnansweredDialogs> unanswered;
    std::unique_ptr<QTemporaryDir> dir;
    QList<Box> boxes;
    Answer confirmAnswer = Answer::No;

    TfrmMain& main() { return w->frmMain; }
    NextAnswers& next() { return w->frmMain.nextAnswers(); }
    EditPane& pane() { return *w->frmMain.mTxt; }
    QString path(const QString& name) const { return dir->filePath(name); }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const Box& b : boxes)
            texts << b.text;
        return texts;
    }

    // A closed modal window gives the focus back only through a window
    // manager, which the offscreen platform has not.
    void activate()
    {
        QApplication::setActiveWindow(&main());
        QVERIFY(QTest::qWaitForWindowActive(&main()));
    }

    // Every dialog answer queued and every step of the script taken, and
    // the command ended.
    bool answered() { return script->done() && next().empty() && !main().commands().busy(); }

    // A command from the keyboard, delivered through the application like a
    // real key press, so an error escaping it reaches the error report.
    void shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        activate();
        QTest::keyClick(&main(), key, modifiers);
        QTRY_VERIFY_WITH_TIMEOUT(answered(), 20000);
    }

    // A command from the menu, through the application's event loop as
    // well; it has run when this returns.
    void command(const char* action)
    {
        QMetaObject::invokeMethod(main().findChild<QAction*>(QLatin1String(action)), &QAction::trigger,
                                  Qt::QueuedConnection);
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(answered(), 20000);
    }

    void saveAs(const QString& file, const QString& password)
    {
        next().saveFileName(utf8(file));
        next().savePassword(utf8(password));
        command("SaveAs1");
    }

    void open(const QString& file, const QString& password)
    {
        next().openFileName(utf8(file));
        next().openPassword(utf8(password));
        shortcut(Qt::Key_O);
    }

    // The name field of the save dialog: what it suggests.
    QString saveDialogName() { return main().sd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        boxes.clear();
        confirmAnswer = Answer::No;
        setBoxObserver([this](BoxKind kind, const QString&, const QString& text) {
            boxes.append({kind, text});
            return confirmAnswer;
        });
        w = std::make_unique<EditorWindows>();
        script = std::make_unique<ModalScript>();
        unanswered = std::make_unique<UnansweredDialogs>(*script);
        main().show();
        QApplication::setActiveWindow(&main());
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        pane().setFocus();
    }

    void cleanup()
    {
        QVERIFY2(unanswered->shown.isEmpty(),
                 qPrintable(QStringLiteral("shown unanswered: ") + unanswered->shown.join(QLatin1Char('/'))));
        QVERIFY(next().empty());
        unanswered.reset();
        script.reset();
        w.reset();
        setBoxObserver({});
    }

    // The one test through the real file dialogs and prompts, typed into
    // key by key as a user does.
    void typeSaveNewOpenInTheRealDialogs()
    {
        const QString typed = QStringLiteral("First line\nGr\u00FC\u00DFe, \u20AC 5\tand a tab\n\nlast");
        typeText(&pane(), typed);
        const QString file = path(QStringLiteral("notes.stx"));
        script->fileDialog(file);
        script->savePrompt(QStringLiteral("Secret pw"));
        command("SaveAs1");
        QCOMPARE(main().windowTitle(), QStringLiteral("notes.stx - Vorlet"));

        // The file holds the typed text with CR LF line breaks, as UTF-8.
        QByteArray expected = typed.toUtf8();
        expected.replace("\n", "\r\n");
        QCOMPARE(readFile(file).size(), 32 + expected.size());
        QCOMPARE(cli({QStringLiteral("decrypt"), file}, "Secret pw", {}), expected);

        shortcut(Qt::Key_N);
        QVERIFY(pane().document()->isEmpty());
        QCOMPARE(main().windowTitle(), QStringLiteral("Document2 - Vorlet"));

        script->fileDialog(file);
        script->openPrompt(QStringLiteral("Secret pw"));
        shortcut(Qt::Key_O);
        QCOMPARE(pane().toPlainText(), typed);
        QCOMPARE(main().windowTitle(), QStringLiteral("notes.stx - Vorlet"));
        QVERIFY(!main().commands().state().Modified);
        QVERIFY(boxes.isEmpty());
    }

    // Save As under the empty password asks first; No shows the save prompt
    // again, Yes saves under it.
    void emptyPasswordAsksBeforeSaving()
    {
        const QString question = QStringLiteral("The password is empty: anyone can open this file. Save anyway?");
        typeText(&pane(), QStringLiteral("text"));
        const QString file = path(QStringLiteral("e.stx"));
        next().saveFileName(utf8(file));
        next().savePassword("");
        next().savePassword("pw");
        command("SaveAs1");
        QCOMPARE(boxTexts(), QStringList{question});
        QCOMPARE(boxes.last().kind, BoxKind::Confirmation);
        QCOMPARE(cli({QStringLiteral("decrypt"), file}, "pw", {}), QByteArray("text"));

        boxes.clear();
        confirmAnswer = Answer::Yes;
        saveAs(file, QString());
        QCOMPARE(boxTexts(), QStringList{question});
        QCOMPARE(cli({QStringLiteral("decrypt"), file}, "", {}), QByteArray("text"));
    }

    void wrongPasswordLeavesTheEditorEmpty()
    {
        const QString file = path(QStringLiteral("w.stx"));
        cli({QStringLiteral("encrypt"), QStringLiteral("-o"), file}, "right", "stored text");
        typeText(&pane(), QStringLiteral("draft"));
        confirmAnswer = Answer::Yes;
        open(file, QStringLiteral("Right"));
        QCOMPARE(boxTexts(),
                 QStringList({QStringLiteral("Are you sure you want to close this file and open a new file?"),
                              QStringLiteral("Incorrect Password - Please open file again!")}));
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        QVERIFY(pane().document()->isEmpty());
        QCOMPARE(main().windowTitle(), QStringLiteral("w.stx - Vorlet"));

        // Save does not write over the file that failed to open: it asks for one.
        next().saveFileName(std::nullopt);
        shortcut(Qt::Key_S);
        QCOMPARE(cli({QStringLiteral("decrypt"), file}, "right", {}), QByteArray("stored text"));
    }

    void ioErrorReachesTheErrorReport()
    {
        const QString file = path(QStringLiteral("short.stx"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(31, 'x'));
        f.close();
        open(file, QStringLiteral("any"));
        QCOMPARE(boxTexts(), QStringList{QStringLiteral("Read beyond end of file.")});
        QCOMPARE(boxes.first().kind, BoxKind::ErrorReport);
        QVERIFY(pane().document()->isEmpty());
        // The program goes on.
        typeText(&pane(), QStringLiteral("still here"));
        QCOMPARE(pane().toPlainText(), QStringLiteral("still here"));
    }

    void openAndSaveAgainIsByteForByte_data()
    {
        QTest::addColumn<QByteArray>("plaintext");
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("windows-1252") << bytes("Caf\xE9 \x80 and\xA0no-break\r\n\x81\x8D\x8F\x90\x9D\r\n"
                                               "zero\0byte\r\n\r\n")
                                      << QByteArray("pw");
        QTest::newRow("utf-8 with byte order mark") << bytes("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                                                             "e\xC2\xA0\xE2\x82\xAC \xF0\x9F\x98\x80\r\nzero\0byte")
                                                    << QByteArray("pw");
        QTest::newRow("empty") << QByteArray() << QByteArray("");
        QByteArray longText;
        for (int i = 0; longText.size() < 3 * 8192 + 100; ++i)
            longText += "line " + QByteArray::number(i) + " \xE6\x97\xA5\xE6\x9C\xAC\r\n";
        QTest::newRow("three chunks") << longText << QByteArray("pw");
        // Typed as UTF-8, this password fails; its Windows-1252 bytes match,
        // and they are what the file is saved under again.
        QTest::newRow("windows-1252 password") << QByteArray("text") << QByteArray("p\xE4ssw\xF6rd");
    }

    void openAndSaveAgainIsByteForByte()
    {
        QFETCH(QByteArray, plaintext);
        QFETCH(QByteArray, password);
        const QString file = path(QStringLiteral("r.stx"));
        cli({QStringLiteral("encrypt"), QStringLiteral("-o"), file}, password, plaintext);
        const QByteArray original = readFile(file);
        QCOMPARE(original.size(), 32 + plaintext.size());

        const QString typedPassword = password.startsWith("p\xE4") ? QStringLiteral("p\u00E4ssw\u00F6rd")
                                                                   : QString::fromLatin1(password);
        open(file, typedPassword);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxTexts().join(QLatin1Char('/'))));
        QVERIFY(QFile::remove(file));
        // Save after a clean open writes directly, asking nothing.
        shortcut(Qt::Key_S);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(readFile(file), original);
    }

    void unstorableCharacterAsksBeforeSavingAsUtf8()
    {
        const QString file = path(QStringLiteral("cp.stx"));
        cli({QStringLiteral("encrypt"), QStringLiteral("-o"), file}, "pw", "Caf\xE9");
        open(file, QStringLiteral("pw"));
        QTest::keyClick(&pane(), Qt::Key_End);
        typeText(&pane(), QStringLiteral(" \u03A9"));

        // No: nothing is written and the document stays changed.
        const QString copy = path(QStringLiteral("copy.stx"));
        confirmAnswer = Answer::No;
        saveAs(copy, QStringLiteral("pw"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, BoxKind::Confirmation);
        QVERIFY(!QFile::exists(copy));
        QVERIFY(main().commands().state().Modified);

        confirmAnswer = Answer::Yes;
        saveAs(copy, QStringLiteral("pw"));
        QCOMPARE(cli({QStringLiteral("decrypt"), copy}, "pw", {}), QByteArray("Caf\xC3\xA9 \xCE\xA9"));
        QVERIFY(!main().commands().state().Modified);
    }

    void commandsWaitWhileASaveProcessesEvents()
    {
        // Long enough for many chunks, each followed by event processing.
        QString text;
        for (int i = 0; text.size() < 200000; ++i)
            text += QStringLiteral("row %1\n").arg(i);
        pane().setPlainText(text);
        const QString file = path(QStringLiteral("busy.stx"));
        const QByteArray written = text.toUtf8().replace("\n", "\r\n");

        bool acted = false;
        bool openStartedDuringSave = false;
        QTimer during;
        during.setInterval(0);
        connect(&during, &QTimer::timeout, this, [&] {
            // Only once the save writes (a file is in the test's empty
            // folder): between the prompt's closing and the save's start the
            // command is running too, but an edit made then is rightly in
            // the file.
            const bool writing = !QDir(dir->path()).isEmpty(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            if (acted || !main().commands().busy() || QApplication::activeModalWidget() || !writing)
                return;
            acted = true;
            // The user types and asks for Open while the save runs.
            activate();
            typeText(&pane(), QStringLiteral("!"));
            QTest::keyClick(&main(), Qt::Key_O, Qt::ControlModifier);
            // Had it started, its question would have come already.
            openStartedDuringSave = !boxes.isEmpty() || QApplication::activeModalWidget() != nullptr;
        });
        during.start();
        // The queued Open asks first (the text changed); by then the file is complete.
        QByteArray fileWhenAsked;
        setBoxObserver([&](BoxKind kind, const QString& caption, const QString& question) {
            boxes.append({kind, question});
            fileWhenAsked = readFile(file);
            Q_UNUSED(caption);
            return Answer::No;
        });
        saveAs(file, QStringLiteral("pw"));
        QTRY_VERIFY(!boxes.isEmpty());
        during.stop();

        QVERIFY(acted);
        QVERIFY(!openStartedDuringSave);
        QCOMPARE(boxTexts(),
                 QStringList{QStringLiteral("Are you sure you want to close this file and open a new file?")});
        QCOMPARE(fileWhenAsked.size(), 32 + written.size());
        QCOMPARE(cli({QStringLiteral("decrypt"), file}, "pw", {}), written);
        // The "!" typed during the save is not in the file: the document stays changed.
        QVERIFY(main().commands().state().Modified);
        QVERIFY(!main().commands().state().Saved);
    }

    void droppedFileOpensAsOpenDoes()
    {
        const QString file = path(QStringLiteral("dropped.stx"));
        cli({QStringLiteral("encrypt"), QStringLiteral("-o"), file}, "pw", "dropped text");
        typeText(&pane(), QStringLiteral("draft"));

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        data.setText(file);
        const auto drop = [&] {
            QWidget* target = pane().viewport();
            const QPoint at = target->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &dropped);
            QVERIFY(dropped.isAccepted());
        };

        // No to the question: the draft stays, and the file's name was not typed into it.
        confirmAnswer = Answer::No;
        drop();
        QTRY_COMPARE(boxes.size(), 1);
        QCOMPARE(boxes.front().text, QStringLiteral("Are you sure you want to close this file and open a new file?"));
        QCOMPARE(pane().toPlainText(), QStringLiteral("draft"));
        QVERIFY(!main().commands().busy());

        confirmAnswer = Answer::Yes;
        next().openPassword("pw");
        drop();
        QTRY_VERIFY_WITH_TIMEOUT(answered(), 20000);
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(pane().toPlainText(), QStringLiteral("dropped text"));
        QCOMPARE(main().windowTitle(), QStringLiteral("dropped.stx - Vorlet"));
    }

    void closingAPromptCancelsItsCommand()
    {
        typeText(&pane(), QStringLiteral("secret draft"));
        // The save prompt's close button with both fields empty: nothing is written.
        const QString file = path(QStringLiteral("never.stx"));
        next().saveFileName(utf8(file));
        script->closePrompt("Tfrmpwsave", QString());
        command("SaveAs1");
        QVERIFY(!QFile::exists(file));
        QCOMPARE(main().windowTitle(), QStringLiteral("Document1 - Vorlet"));
        QVERIFY(main().commands().state().Modified);

        // The open prompt's close button: the Open stops and the text stays.
        const QString other = path(QStringLiteral("other.stx"));
        cli({QStringLiteral("encrypt"), QStringLiteral("-o"), other}, "pw", "other text");
        confirmAnswer = Answer::Yes;
        next().openFileName(utf8(other));
        script->closePrompt("TfrmPwOpen", QStringLiteral("pw"));
        shortcut(Qt::Key_O);
        QTRY_VERIFY_WITH_TIMEOUT(!main().commands().busy(), 20000);
        QCOMPARE(pane().toPlainText(), QStringLiteral("secret draft"));
        QCOMPARE(main().windowTitle(), QStringLiteral("Document1 - Vorlet"));
        QVERIFY(main().commands().state().Modified);
    }

    void saveAsSuggestsAndAsksBeforeReplacing()
    {
        const QString own = path(QStringLiteral("own.stx"));
        const QString other = path(QStringLiteral("other.stx"));
        cli({QStringLiteral("encrypt"), QStringLiteral("-o"), own}, "pw", "own text");
        cli({QStringLiteral("encrypt"), QStringLiteral("-o"), other}, "pw", "other text");
        open(own, QStringLiteral("pw"));
        activate();
        QTest::keyClick(&pane(), Qt::Key_End, Qt::ControlModifier);
        typeText(&pane(), QStringLiteral(" edited"));

        // The dialog starts in the document's folder with its name; a name
        // chosen without an extension gets .stx. The dialog, set up but not
        // shown, keeps where it started.
        saveAs(path(QStringLiteral("plain")), QStringLiteral("pw2"));
        QCOMPARE(main().sd->directory().absolutePath(), QDir(dir->path()).absolutePath());
        QCOMPARE(saveDialogName(), QStringLiteral("own.stx"));
        QVERIFY(!QFile::exists(path(QStringLiteral("plain"))));
        QCOMPARE(cli({QStringLiteral("decrypt"), path(QStringLiteral("plain.stx"))}, "pw2", {}),
                 QByteArray("own text edited"));
        QCOMPARE(main().windowTitle(), QStringLiteral("plain.stx - Vorlet"));

        // Another existing file: No brings the dialog back, which is then cancelled.
        confirmAnswer = Answer::No;
        next().saveFileName(utf8(other));
        next().saveFileName(std::nullopt);
        command("SaveAs1");
        QCOMPARE(boxTexts(), QStringList{QStringLiteral("other.stx already exists. Do you want to replace it?")});
        QCOMPARE(cli({QStringLiteral("decrypt"), other}, "pw", {}), QByteArray("other text"));

        // Its own file under its own password: no question.
        boxes.clear();
        saveAs(path(QStringLiteral("plain.stx")), QStringLiteral("pw2"));
        QVERIFY(boxes.isEmpty());
        QCOMPARE(cli({QStringLiteral("decrypt"), path(QStringLiteral("plain.stx"))}, "pw2", {}),
                 QByteArray("own text edited"));

        // A new document: the folder last used, and no name.
        shortcut(Qt::Key_N);
        main().sd->setDirectory(QDir::rootPath());
        next().saveFileName(std::nullopt);
        command("SaveAs1");
        QCOMPARE(main().sd->directory().absolutePath(), QDir(dir->path()).absolutePath());
        QCOMPARE(saveDialogName(), QString());

        // Under the All Files filter the name is taken as it is.
        typeText(&pane(), QStringLiteral("bare"));
        main().sd->selectNameFilter(main().sd->nameFilters().constLast());
        saveAs(path(QStringLiteral("bare")), QStringLiteral("pw4"));
        QCOMPARE(cli({QStringLiteral("decrypt"), path(QStringLiteral("bare"))}, "pw4", {}), QByteArray("bare"));
        QVERIFY(!QFile::exists(path(QStringLiteral("bare.stx"))));
        QCOMPARE(main().windowTitle(), QStringLiteral("bare - Vorlet"));
    }

    void commandLineHelpVersionAndErrors()
    {
        const auto run = [](const QStringList& args, int expectedExit) {
            QProcess p;
            p.start(QStringLiteral(VORLET_BIN_DIR "/vorlet"), args);
            if (!p.waitForFinished(30000))
                qFatal("vorlet did not finish");
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != expectedExit)
                qFatal("vorlet %s exited with %d", qPrintable(args.join(u' ')), p.exitCode());
            return std::pair(p.readAllStandardOutput(), p.readAllStandardError());
        };
        // No display is needed for these: they answer before any window exists.
        const auto [version, versionErr] = run({QStringLiteral("--version")}, 0);
        QCOMPARE(version, QByteArray("Vorlet 1.0 (Build 328)\n"));
        QVERIFY(versionErr.isEmpty());
        const auto [help, helpErr] = run({QStringLiteral("--help")}, 0);
        QVERIFY(help.startsWith("Usage: vorlet [OPTION] [FILE]\n"));
        QVERIFY(helpErr.isEmpty());
        const auto [none, error] = run({QStringLiteral("--bogus")}, 2);
        QVERIFY(none.isEmpty());
        // The platform may warn on standard error before the answer.
        QVERIFY(error.contains("vorlet: unknown option '--bogus'\n"));
    }
};

int main(int argc, char** argv)
{
    VorletApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    TestEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_endtoend.moc"
