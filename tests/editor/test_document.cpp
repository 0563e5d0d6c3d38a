// Vorlet — tests of the document commands against a scripted user interface:
// naming, the change flags, New, Open, Save, Save As and the close question,
// with the faults they must not have.
// SPDX-License-Identifier: MIT
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include <QTest>

#include "app/documentcommands.h"

using namespace vorlet::ui;

namespace {

const QString CLOSE_AND_NEW = QStringLiteral("Are you sure you want to close this file and open a new file?");
const QString SAVE_ON_CLOSE = QStringLiteral("Do you want to save this file?");

// A file as the scripted file routines keep it.
struct StoredFile {
    std::string password;
    QString text;
    bool ioErrorAfterText = false; // reading it stops with an I/O error after its text
};

/**
 * The user interface played from a script: answers, chosen paths and typed
 * passwords are queued by the test; the editor is a string; files live in a
 * map. Saving to a path under /missing/ fails as a file that cannot be
 * created does.
 */
class ScriptedToolkit final : public DocumentToolkit {
public:
    DocumentCommands* commands = nullptr;

    QString text;
    QString caption;
    std::deque<Answer> answers;
    QStringList questions;
    std::deque<std::optional<QString>> openPaths, savePaths;
    std::deque<std::string> openPasswords, savePasswords;
    int openDialogs = 0;
    int saveDialogs = 0;
    int writes = 0;
    int closeRequests = 0;
    std::map<QString, StoredFile> files;
    // Runs while a file routine lets the user interface process events.
    std::function<void()> duringFileRoutine;

    /** The user edits the text: the editor notifies when it differs. */
    void type(const QString& newText)
    {
        if (newText == text)
            return;
        text = newText;
        commands->change();
    }

    Answer confirm(const QString& question) override
    {
        questions << question;
        if (answers.empty())
            throw std::logic_error("unexpected question: " + question.toStdString());
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> runOpenDialog() override { return next(openPaths, ++openDialogs); }
    std::optional<QString> runSaveDialog() override { return next(savePaths, ++saveDialogs); }
    std::string askOpenPassword() override { return next(openPasswords, 0); }
    std::string askSavePassword() override { return next(savePasswords, 0); }
    void clearEditor() override { type(QString()); }
    bool editorIsEmpty() const override { return text.isEmpty(); }
    void setCaption(const QString& c) override { caption = c; }
    QString applicationTitle() const override { return QStringLiteral("Vorlet"); }

    bool saveDocument(DocumentState& state) override
    {
        const QString written = text; // the text is taken before events are processed
        processEvents();
        if (state.FilePath.startsWith(QStringLiteral("/missing/")))
            return false;
        files[state.FilePath] = {state.Password, written};
        ++writes;
        return true;
    }

    bool loadDocument(DocumentState& state) override
    {
        clearEditor();
        const auto file = files.find(state.FilePath);
        if (file == files.end() || file->second.password != state.Password)
            return false;
        processEvents();
        type(file->second.text);
        if (file->second.ioErrorAfterText)
            throw std::runtime_error("Read beyond end of file");
        return true;
    }

    void requestClose() override
    {
        ++closeRequests;
        if (commands->closeQuery())
            closed = true;
    }
    bool closed = false;

private:
    void processEvents()
    {
        if (duringFileRoutine)
            std::exchange(duringFileRoutine, nullptr)();
    }

    template <class T>
    T next(std::deque<T>& queue, int)
    {
        if (queue.empty())
            throw std::logic_error("unexpected dialog");
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

} // namespace

class TestDocument : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScriptedToolkit> ui;
    std::unique_ptr<DocumentCommands> doc;

    const DocumentState& st() const { return doc->state(); }

    // Start-up: the window is shown, Document1 begins.
    void startUp()
    {
        ui = std::make_unique<ScriptedToolkit>();
        doc = std::make_unique<DocumentCommands>(*ui);
        ui->commands = doc.get();
        doc->NewDocument();
    }

    // A file on disk holding text under password, opened through the dialogs.
    void openFile(const QString& path, const std::string& password, const QString& text)
    {
        ui->files[path] = {password, text};
        ui->openPaths.push_back(path);
        ui->openPasswords.push_back(password);
        doc->openFile();
    }

    void saveAs(const QString& path, const std::string& password)
    {
        ui->savePaths.push_back(path);
        ui->savePasswords.push_back(password);
        doc->saveAs();
    }

    void checkFlags(bool modified, bool saved)
    {
        QCOMPARE(st().Modified, modified);
        QCOMPARE(st().Saved, saved);
    }

private slots:
    void init() { startUp(); }

    void namingAndCaption()
    {
        QCOMPARE(ui->caption, QStringLiteral("Document1 - Vorlet"));
        QVERIFY(st().FilePath.isEmpty());
        checkFlags(false, true);

        openFile(QStringLiteral("/home/u/notes/a.stx"), "pw", QStringLiteral("hello"));
        QCOMPARE(st().DocumentName, QStringLiteral("a.stx"));
        QCOMPARE(ui->caption, QStringLiteral("a.stx - Vorlet"));

        // The counter goes on whether or not a file was opened in between.
        doc->newFile();
        QCOMPARE(ui->caption, QStringLiteral("Document2 - Vorlet"));
        doc->newFile();
        QCOMPARE(ui->caption, QStringLiteral("Document3 - Vorlet"));
        QVERIFY(ui->questions.isEmpty());
    }

    void changeFlags()
    {
        ui->type(QStringLiteral("x"));
        checkFlags(true, false);
        // Typing a character and deleting it: nothing to lose on closing, but
        // New, Open and Save still treat the document as changed.
        ui->type(QString());
        checkFlags(false, false);
        QVERIFY(doc->closeQuery());
        QVERIFY(ui->questions.isEmpty());

        ui->answers.push_back(Answer::No);
        doc->newFile();
        QCOMPARE(ui->questions, QStringList{CLOSE_AND_NEW});
        QCOMPARE(ui->caption, QStringLiteral("Document1 - Vorlet"));

        ui->savePaths.push_back(std::nullopt);
        doc->save();
        QCOMPARE(ui->saveDialogs, 1);
    }

    void newAndOpenAskFirst_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        for (bool open : {false, true}) {
            const char* cmd = open ? "open" : "new";
            QTest::addRow("%s, yes", cmd) << open << int(Answer::Yes) << true;
            QTest::addRow("%s, no", cmd) << open << int(Answer::No) << false;
            QTest::addRow("%s, box closed", cmd) << open << int(Answer::None) << true;
        }
    }

    void newAndOpenAskFirst()
    {
        QFETCH(bool, open);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        ui->type(QStringLiteral("unsaved"));
        ui->answers.push_back(Answer(answer));
        if (open) {
            ui->files[QStringLiteral("/f.stx")] = {"pw", QStringLiteral("stored")};
            if (goesOn) {
                ui->openPaths.push_back(QStringLiteral("/f.stx"));
                ui->openPasswords.push_back("pw");
            }
            doc->openFile();
        } else {
            doc->newFile();
        }
        QCOMPARE(ui->questions, QStringList{CLOSE_AND_NEW});
        if (!goesOn) {
            QCOMPARE(ui->text, QStringLiteral("unsaved"));
            checkFlags(true, false);
            QCOMPARE(ui->openDialogs, 0);
            return;
        }
        QCOMPARE(ui->text, open ? QStringLiteral("stored") : QString());
        checkFlags(false, true);
    }

    void cancelledDialogsChangeNothing()
    {
        ui->type(QStringLiteral("text"));
        ui->answers.push_back(Answer::Yes);
        ui->openPaths.push_back(std::nullopt);
        doc->openFile();
        ui->savePaths.push_back(std::nullopt);
        doc->saveAs();
        QCOMPARE(ui->text, QStringLiteral("text"));
        QCOMPARE(ui->caption, QStringLiteral("Document1 - Vorlet"));
        QVERIFY(st().FilePath.isEmpty());
        checkFlags(true, false);
        QCOMPARE(ui->writes, 0);
    }

    void saveWritesDirectlyOnlyToItsOwnUnchangedFile()
    {
        // A new document has no file yet: Save asks for one.
        ui->savePaths.push_back(std::nullopt);
        doc->save();
        QCOMPARE(ui->saveDialogs, 1);
        QCOMPARE(ui->writes, 0);

        // After a clean Open, Save rewrites the file under its password, asking nothing.
        openFile(QStringLiteral("/docs/b.stx"), "secret", QStringLiteral("body"));
        checkFlags(false, true);
        doc->save();
        QCOMPARE(ui->saveDialogs, 1);
        QCOMPARE(ui->writes, 1);
        QCOMPARE(ui->files[QStringLiteral("/docs/b.stx")].text, QStringLiteral("body"));
        QCOMPARE(ui->files[QStringLiteral("/docs/b.stx")].password, std::string("secret"));

        // After an edit Save runs Save As; the file then holds the document.
        ui->type(QStringLiteral("body 2"));
        ui->savePaths.push_back(QStringLiteral("/docs/c"));
        ui->savePasswords.push_back("other");
        doc->save();
        QCOMPARE(ui->saveDialogs, 2);
        QCOMPARE(ui->caption, QStringLiteral("c - Vorlet"));
        QCOMPARE(ui->files[QStringLiteral("/docs/c")].text, QStringLiteral("body 2"));
        checkFlags(false, true);
        doc->save();
        QCOMPARE(ui->saveDialogs, 2);
        QCOMPARE(ui->writes, 3);
    }

    void failedSaveAsNeverMarksSaved()
    {
        ui->type(QStringLiteral("precious"));
        saveAs(QStringLiteral("/missing/x.stx"), "pw");
        checkFlags(true, false);
        QCOMPARE(st().FilePath, QStringLiteral("/missing/x.stx"));
        QCOMPARE(ui->caption, QStringLiteral("x.stx - Vorlet"));
        // Closing still asks, and a second Save asks for a file again.
        ui->answers.push_back(Answer::Yes);
        ui->savePaths.push_back(QStringLiteral("/ok.stx"));
        ui->savePasswords.push_back("pw");
        QVERIFY(doc->closeQuery());
        QCOMPARE(ui->files[QStringLiteral("/ok.stx")].text, QStringLiteral("precious"));

        // A failed Save As of an unchanged file keeps it saved but no longer
        // writes directly to the path that failed.
        saveAs(QStringLiteral("/missing/y.stx"), "pw");
        checkFlags(false, true);
        ui->savePaths.push_back(std::nullopt);
        doc->save();
        QCOMPARE(ui->saveDialogs, 4);
    }

    void failedOpenNeverWritesOverTheFile()
    {
        ui->files[QStringLiteral("/docs/d.stx")] = {"right", QStringLiteral("stored")};
        ui->type(QStringLiteral("draft"));
        ui->answers.push_back(Answer::Yes);
        ui->openPaths.push_back(QStringLiteral("/docs/d.stx"));
        ui->openPasswords.push_back("wrong");
        doc->openFile();
        QCOMPARE(ui->text, QString());
        QCOMPARE(ui->caption, QStringLiteral("d.stx - Vorlet"));
        QCOMPARE(st().Password, std::string("wrong"));
        checkFlags(false, true);

        // Nothing to lose: opening again asks nothing.
        ui->openPaths.push_back(std::nullopt);
        doc->openFile();
        QCOMPARE(ui->openDialogs, 2);
        QCOMPARE(ui->questions.size(), 1);
        // Save runs Save As rather than replace the stored document.
        ui->savePaths.push_back(std::nullopt);
        doc->save();
        QCOMPARE(ui->saveDialogs, 1);
        QCOMPARE(ui->writes, 0);
        QCOMPARE(ui->files[QStringLiteral("/docs/d.stx")].text, QStringLiteral("stored"));
    }

    void ioErrorPassesThrough()
    {
        StoredFile broken{"pw", QStringLiteral("first chunks"), true};
        ui->files[QStringLiteral("/broken.stx")] = broken;
        ui->openPaths.push_back(QStringLiteral("/broken.stx"));
        ui->openPasswords.push_back("pw");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, doc->openFile());
        // The text read so far stays; it is not taken for the file's content.
        QCOMPARE(ui->text, QStringLiteral("first chunks"));
        checkFlags(true, false);
        QVERIFY(!doc->busy());
        ui->savePaths.push_back(std::nullopt);
        doc->save();
        QCOMPARE(ui->saveDialogs, 1);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("savePath"); // empty: the save dialog is cancelled
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("writes");
        QTest::newRow("no") << int(Answer::No) << QString() << true << 0;
        QTest::newRow("box closed") << int(Answer::None) << QString() << true << 0;
        QTest::newRow("yes, saved") << int(Answer::Yes) << QStringLiteral("/s.stx") << true << 1;
        QTest::newRow("yes, save as cancelled") << int(Answer::Yes) << QString() << false << 0;
        QTest::newRow("yes, save failed") << int(Answer::Yes) << QStringLiteral("/missing/s.stx") << false << 0;
    }

    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, savePath);
        QFETCH(bool, closes);
        QFETCH(int, writes);
        ui->type(QStringLiteral("unsaved"));
        ui->answers.push_back(Answer(answer));
        if (answer == int(Answer::Yes)) {
            ui->savePaths.push_back(savePath.isEmpty() ? std::nullopt : std::optional(savePath));
            if (!savePath.isEmpty())
                ui->savePasswords.push_back("pw");
        }
        QCOMPARE(doc->closeQuery(), closes);
        QCOMPARE(ui->questions, QStringList{SAVE_ON_CLOSE});
        QCOMPARE(ui->writes, writes);
        QCOMPARE(ui->text, QStringLiteral("unsaved"));
        QVERIFY(answers_used());
    }

    void ioErrorDuringCloseKeepsTheWindow()
    {
        ui->type(QStringLiteral("unsaved"));
        ui->answers.push_back(Answer::Yes);
        ui->savePaths.push_back(QStringLiteral("/s.stx"));
        ui->savePasswords.push_back("pw");
        ui->duringFileRoutine = [] { throw std::runtime_error("Disk full"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, doc->closeQuery());
        checkFlags(true, false);
        QVERIFY(!doc->busy());
    }

    void typingDuringSaveLeavesDocumentChanged()
    {
        ui->type(QStringLiteral("before"));
        ui->duringFileRoutine = [this] { ui->type(QStringLiteral("before and after")); };
        saveAs(QStringLiteral("/t.stx"), "pw");
        QCOMPARE(ui->files[QStringLiteral("/t.stx")].text, QStringLiteral("before"));
        checkFlags(true, false);
        QVERIFY(st().HasFile);
        // Closing asks, so the edit is not lost.
        ui->answers.push_back(Answer::No);
        QVERIFY(doc->closeQuery());
        QCOMPARE(ui->questions, QStringList{SAVE_ON_CLOSE});
    }

    void commandsWaitForARunningSave()
    {
        ui->type(QStringLiteral("a"));
        ui->files[QStringLiteral("/o.stx")] = {"pw", QStringLiteral("opened")};
        ui->duringFileRoutine = [this] {
            // The user asks for Open twice, Save As and close while the save
            // processes events: none of them may start now.
            doc->openFile();
            doc->openFile();
            doc->saveAs();
            QVERIFY(!doc->closeQuery());
            QCOMPARE(ui->openDialogs, 0);
            QCOMPARE(ui->saveDialogs, 1);
            QCOMPARE(ui->closeRequests, 0);
        };
        ui->savePaths = {QStringLiteral("/first.stx"), std::nullopt}; // the queued Save As is cancelled
        ui->savePasswords.push_back("pw");
        ui->openPaths.push_back(QStringLiteral("/o.stx"));
        ui->openPasswords.push_back("pw");
        doc->saveAs();
        // Afterwards they ran in order, each once, and the close followed.
        QCOMPARE(ui->files[QStringLiteral("/first.stx")].text, QStringLiteral("a"));
        QCOMPARE(ui->openDialogs, 1);
        QCOMPARE(ui->saveDialogs, 2);
        QCOMPARE(ui->text, QStringLiteral("opened"));
        QCOMPARE(ui->closeRequests, 1);
        QVERIFY(ui->closed);
        QVERIFY(!doc->busy());
    }

private:
    bool answers_used() const { return ui->answers.empty(); }
};

QTEST_GUILESS_MAIN(TestDocument)
#include "test_document.moc"
