// Vorlet — tests of the file routines over a scripted user interface and
// real files: what reaches the file, what reaches the editor, the messages,
// the password bytes that opened a file, the question before a save as
// UTF-8, and the editor and progress display left as they were after any
// ending.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/documentcommands.h"
#include "editor/documentfiles.h"
#include "scripted_toolkit.h"
#include "stx/fileio.h"
#include "stx/fileio_internal.h"
#include "stx/securetextfile.h"
#include "testfiles.h"

using namespace vorlet::editor;
using testsupport::ScriptedToolkit;

namespace {

const std::string UTF8_QUESTION =
    "This document was read as Windows-1252 text, and that code page cannot store some of the characters "
    "it now holds. Do you want to save it as UTF-8?";
const std::string IN_PLACE_QUESTION = "This folder does not allow a safe save. Write the file in place? If the save "
                                      "is interrupted, the file will be damaged.";
using Texts = std::vector<std::string>;

// The bytes of a literal, zero bytes included.
template <size_t N>
std::string bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

class DocumentFilesTest : public testing::Test {
protected:
    testdata::TempDir dir{"vorlet-editor"};
    vorlet::stx::CipherSet components;
    ScriptedToolkit ui;
    DocumentFiles files{ui, components.ciphers, components.sha};
    DocumentState state;

    // The plaintext of a file, read by the core alone; "<not opened>" or
    // "<wrong password>" when it cannot be read.
    std::string plaintextOf(const std::string& path, const std::string& password)
    {
        vorlet::stx::CipherSet own;
        std::string text;
        std::vector<vorlet::stx::SecretString> passwords;
        passwords.push_back(vorlet::stx::secretString(password));
        const vorlet::stx::LoadResult result = vorlet::stx::loadDocument(
            path, passwords, own.ciphers, own.sha, [&](std::string_view chunk) { text.append(chunk); }, {});
        if (result.status == vorlet::stx::LoadStatus::CannotOpen)
            return "<not opened>";
        if (result.status == vorlet::stx::LoadStatus::WrongPassword)
            return "<wrong password>";
        return text;
    }

    void writeStx(const std::string& path, const std::string& password, const std::string& plaintext)
    {
        vorlet::stx::CipherSet own;
        ASSERT_EQ(vorlet::stx::saveDocument(path, vorlet::stx::secretString(password), plaintext, own.ciphers, {}),
                  vorlet::stx::SaveStatus::Saved);
    }

    // After every ending the editor can be edited again and no progress is shown.
    void expectIdle()
    {
        EXPECT_FALSE(ui.readOnly);
        EXPECT_FALSE(ui.progressRunning);
    }
};

// The editor's text is saved in the document's encoding and opens again as
// the same text, in the same encoding; the editor's text is the plaintext
// of a UTF-8 document.
TEST_F(DocumentFilesTest, SaveThenLoadGivesTheTextBack)
{
    std::string long_text; // three chunks and a piece, so the text is put together from several
    for (int i = 0; long_text.size() < 3 * vorlet::stx::kChunkSize + 100; ++i)
        long_text += "line " + std::to_string(i) + " \xE6\x97\xA5\xE6\x9C\xAC\r\n";
    struct Case {
        const char* name;
        std::string text;
        TextEncoding encoding;
        std::string plaintext;
    };
    const std::vector<Case> cases = {
        {"utf-8",
         bytes("Gr\xC3\xBC\xC3\x9F"
               "e \xE2\x82\xAC\r\nzero\0byte\r\n"),
         TextEncoding::Utf8,
         bytes("Gr\xC3\xBC\xC3\x9F"
               "e \xE2\x82\xAC\r\nzero\0byte\r\n")},
        {"windows-1252", bytes("Caf\xC3\xA9 \xE2\x82\xAC\r\n\xC2\x81\0"), TextEncoding::Windows1252,
         bytes("Caf\xE9 \x80\r\n\x81\0")},
        {"empty", "", TextEncoding::Utf8, ""},
        {"three chunks", long_text, TextEncoding::Utf8, long_text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path(std::string(c.name) + ".stx");
        ui.text = c.text;
        state.FilePath = path;
        state.Password = "pw";
        state.Encoding = c.encoding;
        const int changesBefore = ui.changes;
        ASSERT_TRUE(files.saveDocument(state));
        EXPECT_EQ(ui.text, c.text) << "a save never changes the editor";
        EXPECT_EQ(ui.changes, changesBefore);
        EXPECT_EQ(state.Encoding, c.encoding);
        EXPECT_EQ(plaintextOf(path, "pw"), c.plaintext);
        EXPECT_EQ(ui.progressTotals.back(), static_cast<int64_t>(c.plaintext.size()));
        if (!c.plaintext.empty()) {
            EXPECT_EQ(ui.progressValues.back(), static_cast<int64_t>(c.plaintext.size()));
        }
        expectIdle();

        ui.text = "to be replaced";
        state.Modified = true;
        state.Encoding = TextEncoding::Utf8;
        // The editor is read-only while the text is on its way.
        bool readOnlyDuringLoad = false;
        ui.duringEvents = [&] { readOnlyDuringLoad = ui.readOnly; };
        ASSERT_TRUE(files.loadDocument(state));
        EXPECT_TRUE(readOnlyDuringLoad);
        EXPECT_EQ(ui.text, c.text);
        EXPECT_EQ(state.Encoding, c.encoding);
        EXPECT_EQ(state.Password, "pw");
        EXPECT_FALSE(state.Modified);
        EXPECT_TRUE(ui.errors.empty());
        expectIdle();
    }
}

// A file written with the Windows-1252 bytes of a password opens with the
// password typed (as UTF-8), and those bytes are its password from then on.
TEST_F(DocumentFilesTest, TheBytesThatOpenedAFileAreItsPassword)
{
    const std::string path = dir.path("cp.stx");
    writeStx(path, "p\xE4ssw\xF6rd", "text");
    state.FilePath = path;
    state.Password = "p\xC3\xA4ssw\xC3\xB6rd";
    ASSERT_TRUE(files.loadDocument(state));
    EXPECT_EQ(ui.text, "text");
    EXPECT_EQ(state.Password, "p\xE4ssw\xF6rd");

    // A save then writes the file under the same key.
    ASSERT_TRUE(files.saveDocument(state));
    EXPECT_EQ(plaintextOf(path, "p\xE4ssw\xF6rd"), "text");
}

// A file that does not open, and a wrong password: the message, an empty
// editor, the password as entered, and the file as it was.
TEST_F(DocumentFilesTest, FailedOpensLeaveTheEditorEmpty)
{
    const std::string stored = dir.path("stored.stx");
    writeStx(stored, "right", "stored text");
    struct Case {
        std::string path;
        std::string message;
    };
#ifdef _WIN32
    // Windows opens no folder as a file.
    const std::string folderMessage = "Can't open file - is it already open?";
#else
    const std::string folderMessage = "Can't open \"" + dir.path("") +
        "\": it is not a file but a folder, a device or a pipe.";
#endif
    std::vector<Case> cases = {
        {stored, "Incorrect Password - Please open file again!"},
        {dir.path("missing.stx"), "Can't open file - is it already open?"},
        {dir.path(""), folderMessage},
    };
#ifndef _WIN32
    // A device or a FIFO is no document; it is not taken for a file in use.
    ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), dir.path("fifo")})
        cases.push_back({path, "Can't open \"" + path + "\": it is not a file but a folder, a device or a pipe."});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ui.errors.clear();
        ui.text = "draft";
        state.FilePath = c.path;
        state.Password = "Right";
        state.Modified = true;
        state.Encoding = TextEncoding::Windows1252;
        EXPECT_FALSE(files.loadDocument(state));
        EXPECT_EQ(ui.errors, Texts{c.message});
        EXPECT_EQ(ui.text, "");
        EXPECT_FALSE(state.Modified);
        EXPECT_EQ(state.Password, "Right");
        expectIdle();
    }
    EXPECT_EQ(plaintextOf(stored, "right"), "stored text");
}

// A file just past the editor's limit (sparse: it takes no room) is refused
// by its size as the file routines see it, before its password is asked for.
TEST_F(DocumentFilesTest, AFileBeyondTheLimitIsRefusedBeforeThePrompt)
{
    const std::string path = dir.path("huge.stx");
    {
        std::ofstream create(std::filesystem::path(std::u8string(path.begin(), path.end())));
    }
    std::filesystem::resize_file(std::filesystem::path(std::u8string(path.begin(), path.end())),
                                 vorlet::editor::kEditorSizeLimit + 1);
    vorlet::editor::DocumentCommands commands(ui, files);
    ui.commands = &commands;
    commands.newDocument();
    commands.openPath(path);
    EXPECT_EQ(ui.errors, Texts{"huge.stx is 1.0 GiB, too large for the editor to open. Use vorlet-cli to decrypt it."});
    EXPECT_EQ(ui.openPrompts, 0);
    EXPECT_EQ(ui.caption, "Document1 - Vorlet");
    ui.commands = nullptr;
}

// An I/O error once the file is open passes through with the core's text,
// after the editor and the progress display are set back.
TEST_F(DocumentFilesTest, IoErrorPassesThroughTheLoad)
{
    const std::string path = dir.path("short.stx");
    testdata::writeFile(path, std::vector<uint8_t>(31, 'x'));
    ui.text = "draft";
    state.FilePath = path;
    state.Password = "any";
    try {
        files.loadDocument(state);
        ADD_FAILURE() << "no I/O error";
    } catch (const vorlet::stx::IoError& e) {
        EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
    EXPECT_EQ(ui.text, "");
    EXPECT_TRUE(ui.errors.empty()) << "the error report shows it, not the routine";
    expectIdle();
}

// A file that cannot be created: the message names the path, and nothing is
// written.
TEST_F(DocumentFilesTest, CannotSaveReportsThePath)
{
    const std::string path = dir.path("no such folder/x.stx");
    ui.text = "precious";
    state.FilePath = path;
    state.Password = "pw";
    EXPECT_FALSE(files.saveDocument(state));
    EXPECT_EQ(ui.errors, Texts{"Cannot save to \"" + path + "\". Please try again later!"});
    EXPECT_FALSE(std::filesystem::exists(dir.path("no such folder")));
    EXPECT_EQ(ui.text, "precious");
    expectIdle();
}

#ifndef _WIN32
// A path the writer refuses (another user's link in a shared folder) says
// why, and nothing is written through it.
TEST_F(DocumentFilesTest, RefusedSaveSaysWhy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's link";
    ASSERT_EQ(::mkdir(dir.path("shared").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(dir.path("shared").c_str(), 01777), 0);
    testdata::writeFile(dir.path("theirs"), {'t', 'h', 'e', 'i', 'r', 's'});
    const std::string link = dir.path("shared/notes.stx");
    ASSERT_EQ(::symlink(dir.path("theirs").c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    ui.text = "precious";
    state.FilePath = link;
    state.Password = "pw";
    EXPECT_FALSE(files.saveDocument(state));
    EXPECT_EQ(ui.errors,
              Texts{"Cannot save to \"" + link +
                    "\": " + vorlet::stx::systemErrorText(vorlet::stx::kLinkNotFollowedError) + "."});
    EXPECT_EQ(testdata::readFile(dir.path("theirs")), (std::vector<uint8_t>{'t', 'h', 'e', 'i', 'r', 's'}));
    expectIdle();
}
#endif

#ifndef _WIN32
// The user "nobody" runs what the permission bits must bind (they do not bind root).
constexpr uid_t OTHER_USER = 65534;

// Runs check in a child process as OTHER_USER; check returns "" on success,
// else what went wrong, and so does this.
std::string runAsOtherUser(const std::function<std::string()>& check)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string result = ::setgid(OTHER_USER) == 0 && ::setuid(OTHER_USER) == 0 ? check() : "setuid failed";
        [[maybe_unused]] auto n = ::write(fds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? result : "the check did not end normally";
}

// Where the folder takes no new file, the file can only be overwritten where
// it is, and an interrupted save would damage it: asked first; No (or a
// closed box) writes nothing, Yes writes it. Permission bits do not bind
// root, so the save runs as another user here.
TEST_F(DocumentFilesTest, AsksBeforeWritingInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a folder the user may not write to";
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_EQ(::mkdir(dir.path("locked").c_str(), 0755), 0);
    const std::string path = dir.path("locked/doc.stx");
    writeStx(path, "pw", "the old text");
    ASSERT_EQ(::chown(path.c_str(), OTHER_USER, OTHER_USER), 0);
    ui.text = "the new text";
    state.FilePath = path;
    state.Password = "pw";
    EXPECT_EQ(runAsOtherUser([&]() -> std::string {
                  for (const Answer no : {Answer::No, Answer::None}) {
                      ui.answers = {no};
                      ui.questions.clear();
                      if (files.saveDocument(state))
                          return "saved without a Yes";
                      if (ui.questions != Texts{IN_PLACE_QUESTION})
                          return "not asked";
                      if (plaintextOf(path, "pw") != "the old text")
                          return "written without a Yes";
                  }
                  ui.answers = {Answer::Yes};
                  if (!files.saveDocument(state))
                      return "not saved after Yes";
                  if (plaintextOf(path, "pw") != "the new text")
                      return "not the new text after Yes";
                  if (!ui.errors.empty())
                      return "an error: " + ui.errors[0];
                  if (ui.readOnly || ui.progressRunning)
                      return "the editor was left busy";
                  return "";
              }),
              "");
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path("locked"))->path().filename(), "doc.stx");
}
#endif

// A new file that does not read back as the text (damaged between writing
// and renaming) fails the save with its reason, and the old file stays.
TEST_F(DocumentFilesTest, ASaveThatDoesNotReadBackFailsAndKeepsTheOldFile)
{
    const std::string path = dir.path("doc.stx");
    writeStx(path, "pw", "the old text");
    ui.text = "the new text, much longer than the old one";
    state.FilePath = path;
    state.Password = "pw";
    vorlet::stx::detail::setWrittenHook([](const std::string&, int fd) { testdata::writeAt(fd, 40, 0x7F); });
    const bool saved = files.saveDocument(state);
    vorlet::stx::detail::setWrittenHook(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ui.errors,
              Texts{"Cannot save to \"" + path +
                    "\": the new file did not read back as the text being saved, so the file was left "
                    "as it was. Please try again later!"});
    EXPECT_EQ(plaintextOf(path, "pw"), "the old text");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"}) << "the new file must be removed";
    EXPECT_EQ(ui.text, "the new text, much longer than the old one");
    expectIdle();
}

// A Windows-1252 document holding a character that code page cannot store:
// No writes nothing and keeps the encoding; Yes saves it as UTF-8.
TEST_F(DocumentFilesTest, AsksBeforeSavingAWindows1252DocumentAsUtf8)
{
    const std::string path = dir.path("cp.stx");
    writeStx(path, "pw", "Caf\xE9");
    const std::string text = "Caf\xC3\xA9 \xCE\xA9";
    ui.text = text;
    state.FilePath = path;
    state.Password = "pw";
    state.Encoding = TextEncoding::Windows1252;

    ui.answers = {Answer::No};
    EXPECT_FALSE(files.saveDocument(state));
    EXPECT_EQ(ui.questions, Texts{UTF8_QUESTION});
    EXPECT_EQ(state.Encoding, TextEncoding::Windows1252);
    EXPECT_EQ(plaintextOf(path, "pw"), "Caf\xE9") << "the file is left as it was";
    EXPECT_TRUE(ui.progressTotals.empty()) << "nothing was begun";

    ui.answers = {Answer::Yes};
    EXPECT_TRUE(files.saveDocument(state));
    EXPECT_EQ(state.Encoding, TextEncoding::Utf8);
    EXPECT_EQ(plaintextOf(path, "pw"), text);
    EXPECT_EQ(ui.text, text);
    EXPECT_TRUE(ui.errors.empty());
    expectIdle();

    // Storable text in a Windows-1252 document asks nothing.
    ui.questions.clear();
    ui.text = "Caf\xC3\xA9!";
    state.Encoding = TextEncoding::Windows1252;
    EXPECT_TRUE(files.saveDocument(state));
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(plaintextOf(path, "pw"), "Caf\xE9!");
}

// The save lets the windows process events after every chunk; what is typed
// then is not in the file.
TEST_F(DocumentFilesTest, SaveTakesTheTextBeforeProcessingEvents)
{
    const std::string path = dir.path("busy.stx");
    const std::string text(2 * vorlet::stx::kChunkSize + 5, 'a');
    ui.text = text;
    state.FilePath = path;
    state.Password = "pw";
    ui.duringEvents = [&] { ui.type("typed meanwhile"); };
    ASSERT_TRUE(files.saveDocument(state));
    EXPECT_GE(ui.eventPasses, 3);
    EXPECT_EQ(plaintextOf(path, "pw"), text);
    EXPECT_EQ(ui.text, "typed meanwhile");
}

// Whether a path exists and whether two paths name the one file, which the
// replace question of Save As depends on.
TEST_F(DocumentFilesTest, ExistenceAndSameFile)
{
    const std::string a = dir.path("a.stx");
    const std::string b = dir.path("b.stx");
    writeStx(a, "pw", "a");
    writeStx(b, "pw", "b");
    const std::string missing = dir.path("missing.stx");
    const std::string aAgain = dir.path("sub/../a.stx");
    std::filesystem::create_directory(dir.path("sub"));

    EXPECT_TRUE(files.fileExists(a));
    EXPECT_FALSE(files.fileExists(missing));
    EXPECT_TRUE(files.sameFile(a, a));
    EXPECT_TRUE(files.sameFile(a, aAgain));
    EXPECT_FALSE(files.sameFile(a, b));
    EXPECT_FALSE(files.sameFile(missing, missing));
    EXPECT_FALSE(files.sameFile(a, missing));
}

} // namespace
