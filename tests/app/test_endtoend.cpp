// Vorlet — end-to-end tests of the editor through its real dialogs and
// prompts: type, Save As, New, Open; files checked with vorlet-cli; wrong
// passwords, I/O errors, both text encodings byte for byte, and commands
// asked for while a save is under way.
// SPDX-License-Identifier: MIT
#include <deque>
#include <functional>
#include <memory>

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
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
#include "app/vorletapplication.h"
#include "editor/documentcommands.h"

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

// Types text into a widget key by key, as a keyboard does; "\n" is Enter.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

/**
 * Answers the modal windows that come up, in order: each step waits for a
 * modal window of its kind and acts on it like a user (typing and Enter).
 */
class ModalScript : public QObject {
public:
    ModalScript()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
    }

    void fileDialog(const QString& path)
    {
        add([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The dialog follows what is typed only while its field has
            // the keyboard focus, as it has for a user; the offscreen
            // platform gives it only to the active window.
            QApplication::setActiveWindow(dialog);
            if (!QTest::qWaitForWindowActive(dialog))
                qFatal("the file dialog did not become active");
            name->setFocus();
            name->clear();
            typeText(name, path);
            // The first Enter may only take the completion the dialog offers.
            for (int i = 0; i < 2 && dialog->isVisible(); ++i) {
                QTest::keyClick(name, Qt::Key_Return);
                if (QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 2000))
                    break;
            }
            if (dialog->isVisible()) {
                auto* box = dialog->findChild<QDialogButtonBox*>();
                QPushButton* ok = box ? box->button(dialog->acceptMode() == QFileDialog::AcceptSave
                                                        ? QDialogButtonBox::Save
                                                        : QDialogButtonBox::Open)
                                      : nullptr;
                qFatal("the %s dialog did not take \"%s\" (typed \"%s\", button %s, modal %s)",
                       dialog->acceptMode() == QFileDialog::AcceptSave ? "save" : "open", qPrintable(path),
                       qPrintable(name->text()), ok && ok->isEnabled() ? "enabled" : "disabled",
                       QApplication::activeModalWidget()->metaObject()->className());
            }
            return true;
        });
    }

    void cancelFileDialog()
    {
        add([](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog)
                QTest::keyClick(dialog, Qt::Key_Escape);
            return dialog != nullptr;
        });
    }

    void prompt(const char* className, const QString& password)
    {
        add([className, password](QWidget* modal) {
            if (!modal->inherits(className))
                return false;
            QApplication::setActiveWindow(modal);
            if (!QTest::qWaitForWindowActive(modal))
                qFatal("the password prompt did not become active");
            QLineEdit* last = nullptr;
            for (const char* name : {"edPw", "edPw2"}) {
                if (auto* field = modal->findChild<QLineEdit*>(QLatin1String(name))) {
                    field->setFocus();
                    typeText(field, password);
                    last = field;
                }
            }
            QTest::keyClick(last, Qt::Key_Return);
            return true;
        });
    }

    /** Closes a prompt as its title-bar button does, after typing the password (in both fields). */
    void closePrompt(const char* className, const QString& password)
    {
        add([className, password](QWidget* modal) {
            if (!modal->inherits(className))
                return false;
            for (const char* name : {"edPw", "edPw2"}) {
                if (auto* field = modal->findChild<QLineEdit*>(QLatin1String(name)))
                    field->setText(password);
            }
            modal->close();
            return true;
        });
    }

    /** Looks at the save dialog as it comes up, then lets the next step answer it. */
    void inspectSaveDialog(std::function<void(QFileDialog&)> look)
    {
        add([look](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            look(*dialog);
            return true;
        });
        // The dialog stays up for the following step.
    }

    void savePrompt(const QString& password) { prompt("Tfrmpwsave", password); }
    void openPrompt(const QString& password) { prompt("TfrmPwOpen", password); }

    bool done() const { return m_steps.empty(); }

private:
    void add(std::function<bool(QWidget*)> step)
    {
        m_steps.push_back(std::move(step));
        m_timer.start();
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_steps.empty() || !modal || !modal->isVisible())
            return;
        auto step = m_steps.front();
        if (step(modal)) {
            m_steps.pop_front();
            m_unexpectedSince.invalidate();
        } else if (!m_unexpectedSince.isValid()) {
            m_unexpectedSince.start();
        } else if (m_unexpectedSince.elapsed() > 10000) {
            // A window nobody answers would block the test for good.
            qFatal("unexpected modal window %s", modal->metaObject()->className());
        }
        if (m_steps.empty())
            m_timer.stop();
    }

    QTimer m_timer;
    QElapsedTimer m_unexpectedSince;
    std::deque<std::function<bool(QWidget*)>> m_steps;
};

struct Box {
    BoxKind kind;
    QString text;
};

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<EditorWindows> w;
    std::unique_ptr<ModalScript> script;
    std::unique_ptr<QTemporaryDir> dir;
    QList<Box> boxes;
    Answer confirmAnswer = Answer::No;

    TfrmMain& main() { return w->frmMain; }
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

    // A command from the keyboard, delivered through the application like a
    // real key press, so an error escaping it reaches the error report.
    void shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        activate();
        QTest::keyClick(&main(), key, modifiers);
        QTRY_VERIFY_WITH_TIMEOUT(script->done(), 20000);
    }

    void saveAs(const QString& file, const QString& password)
    {
        script->fileDialog(file);
        script->savePrompt(password);
        QMetaObject::invokeMethod(main().findChild<QAction*>(QStringLiteral("SaveAs1")), &QAction::trigger,
                                  Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(script->done() && !main().commands().busy(), 20000);
    }

    void open(const QString& file, const QString& password)
    {
        script->fileDialog(file);
        script->openPrompt(password);
        shortcut(Qt::Key_O);
        QTRY_VERIFY_WITH_TIMEOUT(!main().commands().busy(), 20000);
    }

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
        main().show();
        QApplication::setActiveWindow(&main());
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        pane().setFocus();
    }

    void cleanup()
    {
        script.reset();
        w.reset();
        setBoxObserver({});
    }

    void typeSaveNewOpen()
    {
        const QString typed = QStringLiteral("First line\nGr\u00FC\u00DFe, \u20AC 5\tand a tab\n\nlast");
        typeText(&pane(), typed);
        const QString file = path(QStringLiteral("notes.stx"));
        saveAs(file, QStringLiteral("Secret pw"));
        QCOMPARE(main().windowTitle(), QStringLiteral("notes.stx - Vorlet"));

        // The file holds the typed text with CR LF line breaks, as UTF-8.
        QByteArray expected = typed.toUtf8();
        expected.replace("\n", "\r\n");
        QCOMPARE(readFile(file).size(), 32 + expected.size());
        QCOMPARE(cli({QStringLiteral("decrypt"), file}, "Secret pw", {}), expected);

        shortcut(Qt::Key_N);
        QVERIFY(pane().document()->isEmpty());
        QCOMPARE(main().windowTitle(), QStringLiteral("Document2 - Vorlet"));

        open(file, QStringLiteral("Secret pw"));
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
        script->fileDialog(file);
        script->savePrompt(QString());
        script->savePrompt(QStringLiteral("pw"));
        QMetaObject::invokeMethod(main().findChild<QAction*>(QStringLiteral("SaveAs1")), &QAction::trigger,
                                  Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(script->done() && !main().commands().busy(), 20000);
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
        QCOMPARE(boxTexts(), QStringList({QStringLiteral("Are you sure you want to close this file and open a new file?"),
                                          QStringLiteral("Incorrect Password - Please open file again!")}));
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        QVERIFY(pane().document()->isEmpty());
        QCOMPARE(main().windowTitle(), QStringLiteral("w.stx - Vorlet"));

        // Save does not write over the file that failed to open: it asks for one.
        script->cancelFileDialog();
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
        QTest::newRow("utf-8 with byte order mark")
            << bytes("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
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
            openStartedDuringSave = QApplication::activeModalWidget() != nullptr;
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
        QCOMPARE(boxTexts(), QStringList{QStringLiteral("Are you sure you want to close this file and open a new file?")});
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
        script->openPrompt(QStringLiteral("pw"));
        drop();
        QTRY_VERIFY_WITH_TIMEOUT(script->done() && !main().commands().busy(), 20000);
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(pane().toPlainText(), QStringLiteral("dropped text"));
        QCOMPARE(main().windowTitle(), QStringLiteral("dropped.stx - Vorlet"));
    }

    void closingAPromptCancelsItsCommand()
    {
        typeText(&pane(), QStringLiteral("secret draft"));
        // The save prompt's close button with both fields empty: nothing is written.
        const QString file = path(QStringLiteral("never.stx"));
        script->fileDialog(file);
        script->closePrompt("Tfrmpwsave", QString());
        QMetaObject::invokeMethod(main().findChild<QAction*>(QStringLiteral("SaveAs1")), &QAction::trigger,
                                  Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(script->done() && !main().commands().busy(), 20000);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(main().windowTitle(), QStringLiteral("Document1 - Vorlet"));
        QVERIFY(main().commands().state().Modified);

        // The open prompt's close button: the Open stops and the text stays.
        const QString other = path(QStringLiteral("other.stx"));
        cli({QStringLiteral("encrypt"), QStringLiteral("-o"), other}, "pw", "other text");
        confirmAnswer = Answer::Yes;
        script->fileDialog(other);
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
        // typed without an extension gets .stx.
        QString startFolder;
        QString startName;
        script->inspectSaveDialog([&](QFileDialog& dialog) {
            startFolder = dialog.directory().absolutePath();
            startName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        });
        saveAs(path(QStringLiteral("plain")), QStringLiteral("pw2"));
        QCOMPARE(startFolder, QDir(dir->path()).absolutePath());
        QCOMPARE(startName, QStringLiteral("own.stx"));
        QVERIFY(!QFile::exists(path(QStringLiteral("plain"))));
        QCOMPARE(cli({QStringLiteral("decrypt"), path(QStringLiteral("plain.stx"))}, "pw2", {}),
                 QByteArray("own text edited"));
        QCOMPARE(main().windowTitle(), QStringLiteral("plain.stx - Vorlet"));

        // Another existing file: No brings the dialog back, which is then cancelled.
        confirmAnswer = Answer::No;
        script->fileDialog(other);
        script->cancelFileDialog();
        QMetaObject::invokeMethod(main().findChild<QAction*>(QStringLiteral("SaveAs1")), &QAction::trigger,
                                  Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(script->done() && !main().commands().busy(), 20000);
        QCOMPARE(boxTexts(), QStringList{QStringLiteral("other.stx already exists. Do you want to replace it?")});
        QCOMPARE(cli({QStringLiteral("decrypt"), other}, "pw", {}), QByteArray("other text"));

        // Its own file: no question.
        boxes.clear();
        saveAs(path(QStringLiteral("plain.stx")), QStringLiteral("pw3"));
        QVERIFY(boxes.isEmpty());
        QCOMPARE(cli({QStringLiteral("decrypt"), path(QStringLiteral("plain.stx"))}, "pw3", {}),
                 QByteArray("own text edited"));

        // A new document: the folder last used, and no name.
        shortcut(Qt::Key_N);
        script->inspectSaveDialog([&](QFileDialog& dialog) {
            startFolder = dialog.directory().absolutePath();
            startName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        });
        script->cancelFileDialog();
        QMetaObject::invokeMethod(main().findChild<QAction*>(QStringLiteral("SaveAs1")), &QAction::trigger,
                                  Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(script->done() && !main().commands().busy(), 20000);
        QCOMPARE(startFolder, QDir(dir->path()).absolutePath());
        QCOMPARE(startName, QString());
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
