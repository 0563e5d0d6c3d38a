// Vorlet — tests of the document commands against a scripted user interface:
// naming, the change flags, New, Open, Save, Save As and the close question,
// with the faults they must not have.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "editor/documentcommands.h"
#include "editor/messages.h"
#include "scripted_toolkit.h"
#include "stx/securetextfile.h"

using namespace vorlet::editor;
using testsupport::ScriptedToolkit;

namespace {

const std::string CLOSE_AND_NEW = "Are you sure you want to close this file and open a new file?";
const std::string SAVE_ON_CLOSE = "Do you want to save this file?";
using Texts = std::vector<std::string>;

// A file as the scripted file routines keep it.
struct StoredFile {
    std::string password;
    std::string text;
    bool ioErrorAfterText = false; // reading it stops with an I/O error after its text
    int64_t version = 0;           // its last write: each write, by the editor or another program, counts up
};

/**
 * The file routines played from a script: files live in a map. Saving to a
 * path under /missing/ fails as a file that cannot be created does. Both
 * let the windows process events, as the real ones do.
 */
class ScriptedFiles final : public DocumentFileRoutines {
public:
    explicit ScriptedFiles(ScriptedToolkit& ui) : m_ui(ui) { }

    std::map<std::string, StoredFile> files;
    int writes = 0;

    bool saveDocument(DocumentState& state) override
    {
        const std::string written = m_ui.text; // the text is taken before events are processed
        m_ui.processEvents();
        if (state.FilePath.starts_with("/missing/"))
            return false;
        files[state.FilePath] = {std::string(std::string_view(state.Password)), written, false, ++lastVersion};
        ++writes;
        return true;
    }

    bool loadDocument(DocumentState& state) override
    {
        m_ui.clearEditor();
        const auto file = files.find(state.FilePath);
        if (file == files.end())
            return false;
        // As the real routines do: every form of the typed password is
        // tried, and the one that matched is the document's from then on.
        bool matched = false;
        for (const vorlet::stx::SecretString& form : vorlet::stx::passwordCandidates(state.Password))
            if (!matched && std::string_view(form) == file->second.password) {
                vorlet::stx::assignSecret(state.Password, form);
                matched = true;
            }
        if (!matched)
            return false;
        m_ui.processEvents();
        m_ui.type(file->second.text);
        if (file->second.ioErrorAfterText)
            throw std::runtime_error("Read beyond end of file");
        return true;
    }

    bool fileExists(const std::string& path) override { return files.contains(path); }
    bool sameFile(const std::string& first, const std::string& second) override
    {
        return first == second && files.contains(first);
    }
    std::optional<FileStamp> fileStamp(const std::string& path) override
    {
        const auto file = files.find(path);
        if (file == files.end())
            return std::nullopt;
        return FileStamp{file->second.text.size(), file->second.version, 0, 0};
    }

    /** Another program writes the file at path, as it writes it: the same size, a new time. */
    void rewrittenElsewhere(const std::string& path) { files.at(path).version = ++lastVersion; }

private:
    ScriptedToolkit& m_ui;
    int64_t lastVersion = 0;
};

class DocumentCommandsTest : public testing::Test {
protected:
    std::unique_ptr<ScriptedToolkit> ui;
    std::unique_ptr<ScriptedFiles> disk;
    std::unique_ptr<DocumentCommands> doc;

    void SetUp() override { startUp(); }

    const DocumentState& st() const { return doc->state(); }

    // Start-up: the window is shown, Document1 begins.
    void startUp()
    {
        doc.reset();
        ui = std::make_unique<ScriptedToolkit>();
        disk = std::make_unique<ScriptedFiles>(*ui);
        doc = std::make_unique<DocumentCommands>(*ui, *disk);
        ui->commands = doc.get();
        doc->newDocument();
    }

    // A file on disk holding text under password, opened through the dialogs.
    void openFile(const std::string& path, const std::string& password, const std::string& text)
    {
        disk->files[path] = {password, text};
        ui->openPaths.push_back(path);
        ui->openPasswords.push_back(password);
        doc->openFile();
    }

    void saveAs(const std::string& path, const std::string& password)
    {
        ui->savePaths.push_back(path);
        ui->savePasswords.push_back(password);
        doc->saveAs();
    }

    void checkFlags(bool modified, bool saved)
    {
        EXPECT_EQ(st().Modified, modified);
        EXPECT_EQ(st().Saved, saved);
    }
};

TEST_F(DocumentCommandsTest, NamingAndCaption)
{
    EXPECT_EQ(ui->caption, "Document1 - Vorlet");
    EXPECT_TRUE(st().FilePath.empty());
    checkFlags(false, true);

    openFile("/home/u/notes/a.stx", "pw", "hello");
    EXPECT_EQ(st().DocumentName, "a.stx");
    EXPECT_EQ(ui->caption, "a.stx - Vorlet");

    // The counter goes on whether or not a file was opened in between.
    doc->newFile();
    EXPECT_EQ(ui->caption, "Document2 - Vorlet");
    doc->newFile();
    EXPECT_EQ(ui->caption, "Document3 - Vorlet");
    EXPECT_TRUE(ui->questions.empty());
}

TEST(FileNamePart, IsTheTextAfterTheLastSeparator)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/u/notes/a.stx", "a.stx"},
        {"/docs/c", "c"},
        {"a.stx", "a.stx"},
        {"/", ""},
        {"/home/u/", ""},
        {"/home/u/Gr\xC3\xBC\xC3\x9F"
         "e.stx",
         "Gr\xC3\xBC\xC3\x9F"
         "e.stx"},
#ifdef _WIN32
        {"C:\\Users\\u\\a.stx", "a.stx"},
        {"C:a.stx", "a.stx"},
        {"\\\\server\\share/b.stx", "b.stx"},
#else
        // A backslash or a colon is part of a file's name here.
        {"/home/u/a\\b:c.stx", "a\\b:c.stx"},
#endif
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(fileNamePart(path), name) << path;
}

TEST_F(DocumentCommandsTest, ChangeFlags)
{
    ui->type("x");
    checkFlags(true, false);
    // Typing a character and deleting it: nothing to lose on closing, but
    // New, Open and Save still treat the document as changed.
    ui->type("");
    checkFlags(false, false);
    EXPECT_TRUE(doc->closeQuery());
    EXPECT_TRUE(ui->questions.empty());

    ui->answers.push_back(Answer::No);
    doc->newFile();
    EXPECT_EQ(ui->questions, Texts{CLOSE_AND_NEW});
    EXPECT_EQ(ui->caption, "Document1 - Vorlet");

    ui->savePaths.push_back(std::nullopt);
    doc->save();
    EXPECT_EQ(ui->saveDialogs, 1);
}

TEST_F(DocumentCommandsTest, NewAndOpenAskFirst)
{
    struct Case {
        bool open;
        Answer answer;
        bool goesOn;
    };
    for (const Case c :
         {Case{false, Answer::Yes, true}, Case{false, Answer::No, false}, Case{false, Answer::None, true},
          Case{true, Answer::Yes, true}, Case{true, Answer::No, false}, Case{true, Answer::None, true}}) {
        SCOPED_TRACE(testing::Message() << (c.open ? "open" : "new") << ", answer " << int(c.answer));
        startUp();
        ui->type("unsaved");
        ui->answers.push_back(c.answer);
        if (c.open) {
            disk->files["/f.stx"] = {"pw", "stored"};
            if (c.goesOn) {
                ui->openPaths.push_back("/f.stx");
                ui->openPasswords.push_back("pw");
            }
            doc->openFile();
        } else {
            doc->newFile();
        }
        EXPECT_EQ(ui->questions, Texts{CLOSE_AND_NEW});
        if (!c.goesOn) {
            EXPECT_EQ(ui->text, "unsaved");
            checkFlags(true, false);
            EXPECT_EQ(ui->openDialogs, 0);
            continue;
        }
        EXPECT_EQ(ui->text, c.open ? "stored" : "");
        checkFlags(false, true);
    }
}

TEST_F(DocumentCommandsTest, CancelledDialogsChangeNothing)
{
    ui->type("text");
    ui->answers.push_back(Answer::Yes);
    ui->openPaths.push_back(std::nullopt);
    doc->openFile();
    ui->savePaths.push_back(std::nullopt);
    doc->saveAs();
    EXPECT_EQ(ui->text, "text");
    EXPECT_EQ(ui->caption, "Document1 - Vorlet");
    EXPECT_TRUE(st().FilePath.empty());
    checkFlags(true, false);
    EXPECT_EQ(disk->writes, 0);
}

TEST_F(DocumentCommandsTest, SaveWritesDirectlyOnlyToItsOwnUnchangedFile)
{
    // A new document has no file yet: Save asks for one.
    ui->savePaths.push_back(std::nullopt);
    doc->save();
    EXPECT_EQ(ui->saveDialogs, 1);
    EXPECT_EQ(disk->writes, 0);

    // After a clean Open, Save rewrites the file under its password, asking nothing.
    openFile("/docs/b.stx", "secret", "body");
    checkFlags(false, true);
    doc->save();
    EXPECT_EQ(ui->saveDialogs, 1);
    EXPECT_EQ(disk->writes, 1);
    EXPECT_EQ(disk->files["/docs/b.stx"].text, "body");
    EXPECT_EQ(disk->files["/docs/b.stx"].password, std::string("secret"));

    // After an edit Save runs Save As; the file then holds the document.
    ui->type("body 2");
    ui->savePaths.push_back("/docs/c");
    ui->savePasswords.push_back("other");
    doc->save();
    EXPECT_EQ(ui->saveDialogs, 2);
    EXPECT_EQ(ui->caption, "c - Vorlet");
    EXPECT_EQ(disk->files["/docs/c"].text, "body 2");
    checkFlags(false, true);
    doc->save();
    EXPECT_EQ(ui->saveDialogs, 2);
    EXPECT_EQ(disk->writes, 3);
}

TEST_F(DocumentCommandsTest, FailedSaveAsNeverMarksSaved)
{
    ui->type("precious");
    saveAs("/missing/x.stx", "pw");
    checkFlags(true, false);
    EXPECT_EQ(st().FilePath, "/missing/x.stx");
    EXPECT_EQ(ui->caption, "x.stx - Vorlet");
    // Closing still asks, and a second Save asks for a file again.
    ui->answers.push_back(Answer::Yes);
    ui->savePaths.push_back("/ok.stx");
    ui->savePasswords.push_back("pw");
    EXPECT_TRUE(doc->closeQuery());
    EXPECT_EQ(disk->files["/ok.stx"].text, "precious");

    // A failed Save As of an unchanged file keeps it saved but no longer
    // writes directly to the path that failed.
    saveAs("/missing/y.stx", "pw");
    checkFlags(false, true);
    ui->savePaths.push_back(std::nullopt);
    doc->save();
    EXPECT_EQ(ui->saveDialogs, 4);
}

// Anyone can open a file saved under the empty password: Save As asks
// first, and anything but Yes shows the save prompt again.
TEST_F(DocumentCommandsTest, EmptyPasswordIsUsedOnlyWhenTheUserAgrees)
{
    const std::string EMPTY_PASSWORD = "The password is empty: anyone can open this file. Save anyway?";
    ui->type("text");
    ui->savePaths.push_back("/docs/a.stx");
    ui->savePasswords.insert(ui->savePasswords.end(), {"", "", "pw"});
    ui->answers.insert(ui->answers.end(), {Answer::No, Answer::None});
    doc->saveAs();
    EXPECT_EQ(ui->questions, Texts({EMPTY_PASSWORD, EMPTY_PASSWORD}));
    EXPECT_TRUE(ui->savePasswords.empty()) << "the prompt was not shown again";
    EXPECT_EQ(disk->files["/docs/a.stx"].password, "pw");
    EXPECT_EQ(disk->writes, 1);
    checkFlags(false, true);

    ui->questions.clear();
    ui->answers.push_back(Answer::Yes);
    saveAs("/docs/b.stx", "");
    EXPECT_EQ(ui->questions, Texts{EMPTY_PASSWORD});
    EXPECT_EQ(disk->files["/docs/b.stx"].password, "");
    EXPECT_EQ(disk->files["/docs/b.stx"].text, "text");

    // A password is saved under without a question.
    ui->questions.clear();
    saveAs("/docs/c.stx", "x");
    EXPECT_TRUE(ui->questions.empty());
}

TEST_F(DocumentCommandsTest, FailedOpenNeverWritesOverTheFile)
{
    disk->files["/docs/d.stx"] = {"right", "stored"};
    ui->type("draft");
    ui->answers.push_back(Answer::Yes);
    ui->openPaths.push_back("/docs/d.stx");
    ui->openPasswords.push_back("wrong");
    doc->openFile();
    EXPECT_EQ(ui->text, "");
    EXPECT_EQ(ui->caption, "d.stx - Vorlet");
    EXPECT_EQ(st().Password, "wrong");
    checkFlags(false, true);

    // Nothing to lose: opening again asks nothing.
    ui->openPaths.push_back(std::nullopt);
    doc->openFile();
    EXPECT_EQ(ui->openDialogs, 2);
    EXPECT_EQ(ui->questions.size(), 1u);
    // Save runs Save As rather than replace the stored document.
    ui->savePaths.push_back(std::nullopt);
    doc->save();
    EXPECT_EQ(ui->saveDialogs, 1);
    EXPECT_EQ(disk->writes, 0);
    EXPECT_EQ(disk->files["/docs/d.stx"].text, "stored");
}

TEST_F(DocumentCommandsTest, IoErrorPassesThrough)
{
    StoredFile broken{"pw", "first chunks", true};
    disk->files["/broken.stx"] = broken;
    ui->openPaths.push_back("/broken.stx");
    ui->openPasswords.push_back("pw");
    EXPECT_THROW(doc->openFile(), std::runtime_error);
    // The text read so far stays; it is not taken for the file's content.
    EXPECT_EQ(ui->text, "first chunks");
    checkFlags(true, false);
    EXPECT_FALSE(doc->busy());
    ui->savePaths.push_back(std::nullopt);
    doc->save();
    EXPECT_EQ(ui->saveDialogs, 1);
}

// The close question: Yes saves and closes only once the save completed, No
// closes without saving, and Cancel (which Escape, the box's title-bar
// button and Alt+F4 answer) keeps the window, the text and the document as
// they were.
TEST_F(DocumentCommandsTest, CloseQuestion)
{
    enum class Save { None, Completes, DialogCancelled, PromptCancelled, Fails };
    struct Case {
        const char* name;
        bool ownFile; // the document was opened from a file and then edited
        Answer answer;
        Save save;
        bool closes;
        int writes;
    };
    const Case cases[] = {
        {"no", false, Answer::No, Save::None, true, 0},
        {"cancel", false, Answer::Cancel, Save::None, false, 0},
        {"cancel, own file", true, Answer::Cancel, Save::None, false, 0},
        {"yes, saved", false, Answer::Yes, Save::Completes, true, 1},
        {"yes, saved to own file", true, Answer::Yes, Save::Completes, true, 1},
        {"yes, save dialog cancelled", false, Answer::Yes, Save::DialogCancelled, false, 0},
        {"yes, save prompt cancelled", true, Answer::Yes, Save::PromptCancelled, false, 0},
        {"yes, save failed", false, Answer::Yes, Save::Fails, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startUp();
        if (c.ownFile)
            openFile("/own.stx", "pw", "stored");
        ui->type("unsaved");
        const DocumentState before = st();
        ui->answers.push_back(c.answer);
        switch (c.save) {
        case Save::None:
            break;
        case Save::Completes:
            ui->savePaths.push_back(c.ownFile ? "/own.stx" : "/s.stx");
            ui->savePasswords.push_back("pw");
            break;
        case Save::DialogCancelled:
            ui->savePaths.push_back(std::nullopt);
            break;
        case Save::PromptCancelled:
            ui->savePaths.push_back("/own.stx");
            ui->savePasswords.push_back(std::nullopt);
            break;
        case Save::Fails:
            ui->savePaths.push_back("/missing/s.stx");
            ui->savePasswords.push_back("pw");
            break;
        }
        EXPECT_EQ(doc->closeQuery(), c.closes);
        EXPECT_EQ(ui->questions, Texts{SAVE_ON_CLOSE});
        EXPECT_EQ(disk->writes, c.writes);
        EXPECT_TRUE(ui->answers.empty());
        EXPECT_TRUE(ui->savePaths.empty() && ui->savePasswords.empty());
        if (!c.closes && c.save != Save::Fails) {
            // Nothing changed: the text, its file, its password, its flags.
            EXPECT_EQ(ui->text, "unsaved");
            EXPECT_EQ(st().FilePath, before.FilePath);
            EXPECT_EQ(st().Password, before.Password);
            EXPECT_EQ(st().HasFile, before.HasFile);
            checkFlags(true, false);
        }
        if (c.save == Save::Completes) {
            EXPECT_EQ(disk->files[st().FilePath].text, "unsaved");
        }
    }

    // Text that was never there to lose: no question.
    startUp();
    ui->type("x");
    ui->type("");
    EXPECT_TRUE(doc->closeQuery());
    EXPECT_TRUE(ui->questions.empty());
}

// The desktop session ends without a word to the user: it may only when no
// text would be lost and no save or open is under way.
TEST_F(DocumentCommandsTest, SessionMayEndOnlyWithNothingToLose)
{
    EXPECT_TRUE(doc->sessionMayEnd());
    ui->type("unsaved");
    EXPECT_FALSE(doc->sessionMayEnd());
    bool duringSave = true;
    ui->duringEvents = [&] { duringSave = doc->sessionMayEnd(); };
    saveAs("/s.stx", "pw");
    EXPECT_FALSE(duringSave);
    EXPECT_TRUE(doc->sessionMayEnd());
    EXPECT_TRUE(ui->questions.empty());
}

TEST_F(DocumentCommandsTest, IoErrorDuringCloseKeepsTheWindow)
{
    ui->type("unsaved");
    ui->answers.push_back(Answer::Yes);
    ui->savePaths.push_back("/s.stx");
    ui->savePasswords.push_back("pw");
    ui->duringEvents = [] { throw std::runtime_error("Disk full"); };
    EXPECT_THROW(doc->closeQuery(), std::runtime_error);
    checkFlags(true, false);
    EXPECT_FALSE(doc->busy());
}

TEST_F(DocumentCommandsTest, TypingDuringSaveLeavesDocumentChanged)
{
    ui->type("before");
    ui->duringEvents = [this] { ui->type("before and after"); };
    saveAs("/t.stx", "pw");
    EXPECT_EQ(disk->files["/t.stx"].text, "before");
    checkFlags(true, false);
    EXPECT_TRUE(st().HasFile);
    // Closing asks, so the edit is not lost.
    ui->answers.push_back(Answer::No);
    EXPECT_TRUE(doc->closeQuery());
    EXPECT_EQ(ui->questions, Texts{SAVE_ON_CLOSE});
}

TEST_F(DocumentCommandsTest, CommandsWaitForARunningSave)
{
    ui->type("a");
    disk->files["/o.stx"] = {"pw", "opened"};
    ui->duringEvents = [this] {
        // The user asks for Open twice, Save As and close while the save
        // processes events: none of them may start now.
        doc->openFile();
        doc->openFile();
        doc->saveAs();
        EXPECT_FALSE(doc->closeQuery());
        EXPECT_EQ(ui->openDialogs, 0);
        EXPECT_EQ(ui->saveDialogs, 1);
        EXPECT_EQ(ui->closeRequests, 0);
    };
    ui->savePaths = {"/first.stx", std::nullopt}; // the queued Save As is cancelled
    ui->savePasswords.push_back("pw");
    ui->openPaths.push_back("/o.stx");
    ui->openPasswords.push_back("pw");
    doc->saveAs();
    // Afterwards they ran in order, each once, and the close followed.
    EXPECT_EQ(disk->files["/first.stx"].text, "a");
    EXPECT_EQ(ui->openDialogs, 1);
    EXPECT_EQ(ui->saveDialogs, 2);
    EXPECT_EQ(ui->text, "opened");
    EXPECT_EQ(ui->closeRequests, 1);
    EXPECT_TRUE(ui->closed);
    EXPECT_FALSE(doc->busy());
}

TEST_F(DocumentCommandsTest, OpenPathOpensAsOpenDoes)
{
    // A path from the root is already absolute (on Windows it gains the drive).
    const std::string a = absolutePath("/docs/a.stx");
    const std::string none = absolutePath("/docs/none.stx");
    // Unchanged: no question and no dialog, only the password.
    disk->files[a] = {"pw", "stored a"};
    ui->openPasswords.push_back("pw");
    doc->openPath(a);
    EXPECT_EQ(ui->text, "stored a");
    EXPECT_EQ(ui->caption, "a.stx - Vorlet");
    EXPECT_EQ(st().FilePath, a);
    EXPECT_TRUE(st().HasFile);
    checkFlags(false, true);
    EXPECT_EQ(ui->openDialogs, 0);
    EXPECT_TRUE(ui->questions.empty());

    // Changed text: the question first; No keeps everything.
    ui->type("draft");
    ui->answers.push_back(Answer::No);
    doc->openPath(a);
    EXPECT_EQ(ui->questions, Texts{CLOSE_AND_NEW});
    EXPECT_EQ(ui->openPrompts, 1);
    EXPECT_EQ(ui->text, "draft");
    checkFlags(true, false);

    // Yes, then a wrong password: an empty editor named after the file that
    // Save does not write over.
    ui->answers.push_back(Answer::Yes);
    ui->openPasswords.push_back("wrong");
    doc->openPath(a);
    EXPECT_EQ(ui->text, "");
    EXPECT_EQ(ui->caption, "a.stx - Vorlet");
    EXPECT_FALSE(st().HasFile);

    // A missing file, the same way.
    ui->openPasswords.push_back("pw");
    doc->openPath(none);
    EXPECT_EQ(ui->caption, "none.stx - Vorlet");
    EXPECT_FALSE(st().HasFile);
    EXPECT_EQ(ui->questions.size(), 2u);
}

TEST_F(DocumentCommandsTest, OpenAtStartLeavesDocument1WhenNothingIsRead)
{
    const std::string a = absolutePath("/docs/a.stx");
    disk->files[a] = {"pw", "stored a"};
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> password;
    };
    const Case failures[] = {
        {"wrong password", a, "wrong"},
        {"missing file", absolutePath("/docs/none.stx"), "pw"},
        {"prompt cancelled", a, std::nullopt},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        startUp();
        disk->files[a] = {"pw", "stored a"};
        ui->openPasswords.push_back(c.password);
        doc->openAtStart(c.path);
        EXPECT_EQ(ui->caption, "Document1 - Vorlet");
        EXPECT_EQ(st().DocumentName, "Document1");
        EXPECT_TRUE(st().FilePath.empty());
        EXPECT_TRUE(st().Password.empty());
        EXPECT_FALSE(st().HasFile);
        EXPECT_EQ(ui->text, "");
        checkFlags(false, true);
        // The next new document is still Document2.
        doc->newFile();
        EXPECT_EQ(ui->caption, "Document2 - Vorlet");
    }

    startUp();
    disk->files[a] = {"pw", "stored a"};
    ui->openPasswords.push_back("pw");
    doc->openAtStart(a);
    EXPECT_EQ(ui->caption, "a.stx - Vorlet");
    EXPECT_EQ(ui->text, "stored a");
    EXPECT_TRUE(st().HasFile);
}

TEST_F(DocumentCommandsTest, OpenPathTakesARelativePathFromTheWorkingFolder)
{
    const std::u8string absolute = (std::filesystem::current_path() / "rel" / "b.stx").u8string();
    const std::string expected(absolute.begin(), absolute.end());
    ASSERT_TRUE(std::filesystem::path(expected).is_absolute());
    disk->files[expected] = {"pw", "relative"};
    ui->openPasswords.push_back("pw");
    doc->openPath((std::filesystem::path("rel") / "b.stx").string());
    EXPECT_EQ(st().FilePath, expected);
    EXPECT_EQ(ui->text, "relative");
    EXPECT_EQ(ui->caption, "b.stx - Vorlet");
}

// A file larger than the editor can hold is refused before its password is
// asked for, whichever way it is opened; one of exactly the limit opens.
TEST_F(DocumentCommandsTest, AFileTooLargeIsRefusedBeforeThePrompt)
{
    openFile("/docs/own.stx", "own pw", "own text");
    ui->type("own text, edited");
    doc->setSizeLimit(10);
    const std::string big = absolutePath("/docs/big.stx");
    disk->files[big] = {"pw", "eleven byte"};
    const std::string refusal = "big.stx is 11 bytes, too large for the editor to open. Use vorlet-cli to decrypt it.";
    for (const char* how : {"open", "open path", "open at start"}) {
        SCOPED_TRACE(how);
        const bool atStart = std::string_view(how) == "open at start";
        if (atStart) {
            startUp();
            doc->setSizeLimit(10);
            disk->files[big] = {"pw", "eleven byte"};
        }
        const int prompts = ui->openPrompts;
        ui->errors.clear();
        if (atStart) {
            doc->openAtStart(big);
        } else if (std::string_view(how) == "open path") {
            ui->answers.push_back(Answer::Yes);
            doc->openPath(big);
        } else {
            ui->answers.push_back(Answer::Yes);
            ui->openPaths.push_back(big);
            doc->openFile();
        }
        EXPECT_EQ(ui->errors, Texts{refusal});
        EXPECT_EQ(ui->openPrompts, prompts) << "the password was asked for";
        EXPECT_TRUE(ui->answers.empty());
    }
    // The editor is still the new document it started as.
    EXPECT_EQ(ui->caption, "Document1 - Vorlet");
    EXPECT_TRUE(st().FilePath.empty());

    openFile("/docs/own.stx", "own pw", "own text");
    ui->type("own text, edited");
    doc->setSizeLimit(10);
    ui->answers.push_back(Answer::Yes);
    ui->openPaths.push_back(big);
    doc->openFile();
    // The document in the editor stays as it was.
    EXPECT_EQ(ui->text, "own text, edited");
    EXPECT_EQ(st().FilePath, "/docs/own.stx");
    EXPECT_EQ(st().Password, "own pw");
    checkFlags(true, false);

    doc->setSizeLimit(11);
    ui->answers.push_back(Answer::Yes);
    ui->openPaths.push_back(big);
    ui->openPasswords.push_back("pw");
    doc->openFile();
    EXPECT_EQ(ui->text, "eleven byte");
}

TEST(Messages, SizesReadAsPeopleWriteThem)
{
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {1023, "1023 bytes"},
        {1024, "1.0 KiB"},
        {1536, "1.5 KiB"},
        {(1 << 20) - 1, "1.0 MiB"},
        {uint64_t(64) << 20, "64.0 MiB"},
        {(uint64_t(1) << 30) + 1, "1.0 GiB"},
        {uint64_t(4) << 30, "4.0 GiB"},
        {(uint64_t(5) << 40) / 2, "2.5 TiB"},
        {~uint64_t(0), "16777216.0 TiB"},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(messages::readableSize(size), text) << size;
    EXPECT_EQ(messages::tooLargeToOpen("big.stx", uint64_t(4) << 30),
              "big.stx is 4.0 GiB, too large for the editor to open. Use vorlet-cli to decrypt it.");
}

// The password lives in secret memory from the prompt on: on pages of its
// own (where ordinary heap blocks never start), through Open, Save As and
// the bytes that matched a Windows-1252 file.
TEST_F(DocumentCommandsTest, ThePasswordStaysInSecretMemory)
{
    const auto onItsOwnPages = [&] { return reinterpret_cast<uintptr_t>(st().Password.data()) % 4096 == 0; };
    EXPECT_TRUE(onItsOwnPages()) << "a new document";
    openFile("/docs/own.stx", "own pw", "own text");
    EXPECT_TRUE(onItsOwnPages()) << "after Open";
    saveAs("/docs/copy.stx", "a much longer password than any string keeps inside itself, past sixty-four bytes");
    EXPECT_EQ(st().Password, "a much longer password than any string keeps inside itself, past sixty-four bytes");
    EXPECT_TRUE(onItsOwnPages()) << "after Save As";
    disk->files["/docs/legacy.stx"] = {"caf\xe9", "legacy"};
    ui->openPaths.push_back("/docs/legacy.stx");
    ui->openPasswords.push_back("caf\xc3\xa9");
    doc->openFile();
    EXPECT_EQ(st().Password, "caf\xe9");
    EXPECT_TRUE(onItsOwnPages()) << "after the Windows-1252 bytes matched";
}

TEST_F(DocumentCommandsTest, CancelledOpenPromptKeepsTheDocument)
{
    openFile("/docs/own.stx", "own pw", "own text");
    ui->type("own text, edited");
    for (const bool fromPath : {false, true}) {
        SCOPED_TRACE(fromPath ? "open path" : "open");
        disk->files["/docs/other.stx"] = {"pw", "other"};
        ui->answers.push_back(Answer::Yes);
        ui->openPasswords.push_back(std::nullopt);
        if (fromPath) {
            doc->openPath("/docs/other.stx");
        } else {
            ui->openPaths.push_back("/docs/other.stx");
            doc->openFile();
        }
        EXPECT_EQ(ui->text, "own text, edited");
        EXPECT_EQ(ui->caption, "own.stx - Vorlet");
        EXPECT_EQ(st().FilePath, "/docs/own.stx");
        EXPECT_EQ(st().Password, "own pw");
        EXPECT_TRUE(st().HasFile);
        checkFlags(true, false);
    }
    EXPECT_EQ(disk->writes, 0);
}

TEST_F(DocumentCommandsTest, CancelledSavePromptWritesNothing)
{
    openFile("/docs/own.stx", "own pw", "own text");
    ui->type("edited");
    ui->savePaths.push_back("/docs/new.stx");
    ui->savePasswords.push_back(std::nullopt);
    doc->saveAs();
    EXPECT_EQ(disk->writes, 0);
    EXPECT_EQ(disk->files.count("/docs/new.stx"), 0u);
    EXPECT_EQ(ui->caption, "own.stx - Vorlet");
    EXPECT_EQ(st().FilePath, "/docs/own.stx");
    EXPECT_EQ(st().Password, "own pw");
    checkFlags(true, false);

    // Save of the changed text runs Save As; cancelling its prompt on
    // closing keeps the window open.
    ui->answers.push_back(Answer::Yes);
    ui->savePaths.push_back("/docs/new.stx");
    ui->savePasswords.push_back(std::nullopt);
    EXPECT_FALSE(doc->closeQuery());
    EXPECT_EQ(disk->writes, 0);
    EXPECT_EQ(ui->text, "edited");
}

TEST_F(DocumentCommandsTest, OpenPathWaitsForARunningSave)
{
    ui->type("a");
    const std::string o1 = absolutePath("/o1.stx");
    const std::string o2 = absolutePath("/o2.stx");
    disk->files[o1] = {"pw1", "one"};
    disk->files[o2] = {"pw2", "two"};
    ui->duringEvents = [this, o1, o2] {
        // Two files dropped while the save processes events, one of them twice.
        doc->openPath(o1);
        doc->openPath(o2);
        doc->openPath(o1);
        EXPECT_EQ(ui->openPrompts, 0);
    };
    ui->savePaths.push_back("/first.stx");
    ui->savePasswords.push_back("pw");
    ui->openPasswords = {"pw1", "pw2"};
    doc->saveAs();
    EXPECT_EQ(ui->openPrompts, 2);
    EXPECT_EQ(ui->text, "two");
    EXPECT_EQ(ui->caption, "o2.stx - Vorlet");
    EXPECT_TRUE(ui->questions.empty());
}

TEST(SavePaths, ExtensionAndFolder)
{
    const std::vector<std::pair<std::string, std::string>> extensions = {
        {"/docs/notes", "/docs/notes.stx"},
        {"/docs/notes.stx", "/docs/notes.stx"},
        {"/docs/notes.txt", "/docs/notes.txt"},
        {"/docs/notes.", "/docs/notes."},
        {"/docs/.hidden", "/docs/.hidden.stx"},
        {"/docs.d/notes", "/docs.d/notes.stx"},
        {"/docs/", "/docs/"},
    };
    for (const auto& [typed, used] : extensions)
        EXPECT_EQ(withStxExtension(typed), used) << typed;
    EXPECT_EQ(folderPart("/docs/a/notes.stx"), "/docs/a");
    EXPECT_EQ(folderPart("/notes.stx"), "/");
    EXPECT_EQ(folderPart("notes.stx"), "");
}

TEST_F(DocumentCommandsTest, SaveAsStartsAtTheDocumentOrTheLastFolder)
{
    using Start = std::pair<std::string, std::string>;
    // A new document at start-up: nothing used yet.
    ui->savePaths.push_back(std::nullopt);
    doc->saveAs();
    // An opened document: its own folder and name.
    openFile("/home/u/notes/a.stx", "pw", "text");
    ui->savePaths.push_back(std::nullopt);
    doc->saveAs();
    // A new document after that: the folder last used, no name.
    doc->newFile();
    ui->savePaths.push_back(std::nullopt);
    doc->saveAs();
    // The folder of a file chosen in the save dialog counts as used too.
    ui->type("x");
    saveAs("/tmp/other/b.stx", "pw");
    doc->newFile();
    ui->savePaths.push_back(std::nullopt);
    doc->saveAs();
    EXPECT_EQ(
        ui->saveDialogStarts,
        (std::vector<Start>{
            {"", ""}, {"/home/u/notes", "a.stx"}, {"/home/u/notes", ""}, {"/home/u/notes", ""}, {"/tmp/other", ""}}));
}

TEST_F(DocumentCommandsTest, SaveAsAsksBeforeReplacingAnotherFile)
{
    const std::string REPLACE = "b.stx already exists. Do you want to replace it?";
    openFile("/docs/a.stx", "pw a", "text a");
    disk->files["/docs/b.stx"] = {"pw b", "text b"};
    ui->type("edited a");

    // No, and a closed box, bring the dialog back at that file; then
    // Cancel there changes nothing.
    ui->answers = {Answer::No, Answer::None};
    ui->savePaths = {"/docs/b.stx", "/docs/b.stx", std::nullopt};
    doc->saveAs();
    EXPECT_EQ(ui->questions, (Texts{REPLACE, REPLACE}));
    EXPECT_EQ(ui->saveDialogStarts.back(), std::make_pair(std::string("/docs"), std::string("b.stx")));
    EXPECT_EQ(ui->savePrompts, 0);
    EXPECT_EQ(disk->files["/docs/b.stx"].text, "text b");
    EXPECT_EQ(ui->caption, "a.stx - Vorlet");

    // The document's own file: no question.
    ui->questions.clear();
    saveAs("/docs/a.stx", "pw a");
    EXPECT_TRUE(ui->questions.empty());
    EXPECT_EQ(disk->files["/docs/a.stx"].text, "edited a");

    // A file that does not exist: no question.
    saveAs("/docs/new.stx", "pw");
    EXPECT_TRUE(ui->questions.empty());

    // Yes replaces the other file.
    ui->answers.push_back(Answer::Yes);
    saveAs("/docs/b.stx", "pw");
    EXPECT_EQ(ui->questions, Texts{REPLACE});
    EXPECT_EQ(disk->files["/docs/b.stx"].text, "edited a");
    EXPECT_EQ(ui->caption, "b.stx - Vorlet");
}

// Save As onto the document's own file under another password shuts out
// whoever knows only the old one: it asks first, and No shows the save
// prompt again. A new document, another file or the same password ask
// nothing.
TEST_F(DocumentCommandsTest, ANewPasswordOnTheOwnFileIsConfirmed)
{
    const std::string PASSWORD_CHANGED =
        "The password differs from the one this file had. Anyone who knows only the old password will no longer "
        "be able to open it. Save with the new password?";
    struct Case {
        const char* name;
        bool opened;              // the document was opened from /own.stx under "\xc3\xb6ld"
        std::string path;         // where Save As writes
        Texts passwords;          // typed in the save prompt, in turn
        std::vector<Answer> said; // to the question, in turn
        std::string stored;       // the password the file ends with
    };
    const std::vector<Case> cases = {
        {"same password", true, "/own.stx", {"\xc3\xb6ld"}, {}, "\xc3\xb6ld"},
        {"new password, yes", true, "/own.stx", {"CAPS TYPO"}, {Answer::Yes}, "CAPS TYPO"},
        {"new password, no, then the old one",
         true,
         "/own.stx",
         {"CAPS TYPO", "\xc3\xb6ld"},
         {Answer::No},
         "\xc3\xb6ld"},
        {"new password, box closed, then yes", true, "/own.stx", {"a", "b"}, {Answer::None, Answer::Yes}, "b"},
        {"new document", false, "/own.stx", {"new"}, {}, "new"},
        {"another file", true, "/other.stx", {"new"}, {}, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startUp();
        if (c.opened)
            openFile("/own.stx", "\xc3\xb6ld", "text");
        else
            disk->files["/own.stx"] = {"\xc3\xb6ld", "text"};
        ui->type("edited");
        ui->savePaths.push_back(c.path);
        ui->savePasswords.assign(c.passwords.begin(), c.passwords.end());
        ui->answers.assign(c.said.begin(), c.said.end());
        if (!c.opened)
            ui->answers.push_back(Answer::Yes); // replace the existing file
        doc->saveAs();
        EXPECT_EQ(ui->questions.size(), c.said.size() + (c.opened ? 0 : 1));
        for (size_t i = 0; i < c.said.size(); ++i)
            EXPECT_EQ(ui->questions.at(i), PASSWORD_CHANGED);
        EXPECT_EQ(ui->savePrompts, static_cast<int>(c.passwords.size()));
        EXPECT_TRUE(ui->answers.empty() && ui->savePasswords.empty());
        EXPECT_EQ(disk->files.at(c.path).password, c.stored);
        EXPECT_EQ(disk->files.at(c.path).text, "edited");
    }

    // A prompt cancelled after No writes nothing.
    startUp();
    openFile("/own.stx", "\xc3\xb6ld", "text");
    ui->type("edited");
    ui->savePaths.push_back("/own.stx");
    ui->savePasswords = {"new", std::nullopt};
    ui->answers = {Answer::No};
    doc->saveAs();
    EXPECT_EQ(disk->files.at("/own.stx").text, "text");
    EXPECT_EQ(disk->files.at("/own.stx").password, "\xc3\xb6ld");
    EXPECT_EQ(disk->writes, 0);
}

// A file written where Windows-1252 was the code page opens by the bytes of
// its password in that code page; the same password typed again on Save As
// is the same password, and the file keeps those bytes.
TEST_F(DocumentCommandsTest, TheSamePasswordInAnotherCodePageIsTheSame)
{
    disk->files["/old.stx"] = {"caf\xe9", "text"};
    ui->openPaths.push_back("/old.stx");
    ui->openPasswords.push_back("caf\xc3\xa9");
    doc->openFile();
    ASSERT_EQ(st().Password, "caf\xe9");
    ui->type("edited");
    saveAs("/old.stx", "caf\xc3\xa9");
    EXPECT_TRUE(ui->questions.empty());
    EXPECT_EQ(disk->files["/old.stx"].password, "caf\xe9");
    EXPECT_EQ(disk->files["/old.stx"].text, "edited");
}

// A file another program wrote since the editor read or wrote it is not
// replaced without a word: Save asks, and No runs Save As so the user can
// keep both; Save As onto it asks the same, and No brings the dialog back.
TEST_F(DocumentCommandsTest, AFileChangedByAnotherProgramIsReplacedOnlyWhenTheUserSaysSo)
{
    const auto changed = [](const std::string& name) {
        return name + " was changed by another program since it was opened. Replace it with this text?";
    };
    openFile("/docs/a.stx", "pw", "mine");

    // Unchanged on disk, also after the editor's own save: no question.
    doc->save();
    doc->save();
    EXPECT_TRUE(ui->questions.empty());
    EXPECT_EQ(disk->writes, 2);

    // Changed: Save asks; No runs Save As, here to another file.
    disk->rewrittenElsewhere("/docs/a.stx");
    const StoredFile theirs = disk->files["/docs/a.stx"];
    ui->answers = {Answer::No};
    ui->savePaths = {"/docs/b.stx"};
    ui->savePasswords = {"pw"};
    doc->save();
    EXPECT_EQ(ui->questions, Texts{changed("a.stx")});
    EXPECT_EQ(disk->files["/docs/a.stx"].version, theirs.version);
    EXPECT_EQ(disk->files["/docs/b.stx"].text, "mine");
    EXPECT_EQ(ui->caption, "b.stx - Vorlet");

    // Yes replaces it.
    disk->rewrittenElsewhere("/docs/b.stx");
    ui->questions.clear();
    ui->answers = {Answer::Yes};
    doc->save();
    EXPECT_EQ(ui->questions, Texts{changed("b.stx")});
    EXPECT_EQ(disk->writes, 4);

    // Save As onto the changed file asks the same; No brings the dialog back.
    disk->rewrittenElsewhere("/docs/b.stx");
    ui->type("edited");
    ui->questions.clear();
    ui->answers = {Answer::No};
    ui->savePaths = {"/docs/b.stx", std::nullopt};
    doc->saveAs();
    EXPECT_EQ(ui->questions, Texts{changed("b.stx")});
    EXPECT_EQ(ui->saveDialogs, 3);
    EXPECT_EQ(disk->writes, 4);
    EXPECT_TRUE(ui->answers.empty() && ui->savePaths.empty());
}

TEST_F(DocumentCommandsTest, AFileThatFailedToOpenIsNotTheDocumentsOwn)
{
    // The stored document the wrong password could not open is another
    // file: saving the empty editor there asks first.
    disk->files["/docs/d.stx"] = {"right", "stored"};
    ui->openPaths.push_back("/docs/d.stx");
    ui->openPasswords.push_back("wrong");
    doc->openFile();
    ui->answers.push_back(Answer::No);
    ui->savePaths = {"/docs/d.stx", std::nullopt};
    doc->save();
    EXPECT_EQ(ui->questions, Texts{"d.stx already exists. Do you want to replace it?"});
    EXPECT_EQ(disk->files["/docs/d.stx"].text, "stored");
    EXPECT_EQ(disk->writes, 0);
}

} // namespace
