// Vorlet tests — the editor's file routines: saving and opening files, the
// messages and I/O errors, and the faults they mend (a failed save keeps
// the old file, read-only files open, non-files fail at once), on POSIX
// systems and on Windows.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>

#include "reference_stx.h"
#include "stx/fileio_internal.h"
#include "test_support.h"

namespace {

using namespace testsupport;

constexpr char TEXT_BYTES[] = "Line one\r\nLine two\r\nZero \0 byte";
const Bytes TEXT = toBytes(std::string_view(TEXT_BYTES, sizeof TEXT_BYTES - 1));

namespace fs = std::filesystem;

// What must not change in a file that a failed save leaves: its bytes, its
// time of last change and (POSIX) its permission bits and inode, which a
// replacement would change.
struct FileState {
    Bytes bytes;
    fs::file_time_type changed;
    uint64_t mode = 0;
    uint64_t inode = 0;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const std::string& path)
{
    FileState state{readFile(path), fs::last_write_time(testdata::fromUtf8(path))};
#ifndef _WIN32
    struct stat st { };
    ::stat(path.c_str(), &st);
    state.mode = st.st_mode;
    state.inode = st.st_ino;
#endif
    return state;
}

#ifdef _WIN32
std::wstring wide(const std::string& path)
{
    return testdata::fromUtf8(path).wstring();
}
#endif

TEST(SaveDocument, WritesTheFormatAndLoadsBack)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "pw", TEXT), vorlet::stx::SaveStatus::Saved);
    EXPECT_EQ(readFile(path), reference::encryptFile("pw", TEXT));

    Bytes text;
    const auto result = load(path, "pw", text);
    EXPECT_EQ(result.status, vorlet::stx::LoadStatus::Loaded);
    EXPECT_EQ(result.passwordIndex, 0);
    EXPECT_EQ(text, TEXT) << "a zero byte must not cut the text short";
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"}) << "no temporary file may stay behind";
}

TEST(SaveDocument, EmptyTextIsTheCheckBlockAloneAndOpensEmpty)
{
    TempDir dir;
    const std::string path = dir.path("empty.stx");
    ASSERT_EQ(save(path, "", {}), vorlet::stx::SaveStatus::Saved);
    EXPECT_EQ(readFile(path).size(), 32u);
    Bytes text;
    int pieces = 0;
    Components k;
    const std::vector<vorlet::stx::SecretString> pw{""};
    const auto result = vorlet::stx::loadDocument(path, pw, k.ciphers, k.sha, [&](std::string_view) { ++pieces; }, {});
    EXPECT_EQ(result.status, vorlet::stx::LoadStatus::Loaded);
    EXPECT_EQ(pieces, 0);
}

// A name with characters that no ANSI code page holds is written under that
// very name, listed as it is, and read back.
TEST(SaveDocument, NameOutsideAnyCodePageIsWrittenListedAndReadBack)
{
    TempDir dir;
    const std::string name = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE6\x9D\xB1\xE4\xBA\xAC.stx"; // Grüße 東京.stx
    ASSERT_EQ(save(dir.path(name), "pw", TEXT), vorlet::stx::SaveStatus::Saved);
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
    EXPECT_EQ(readFile(dir.path(name)), reference::encryptFile("pw", TEXT));
    Bytes text;
    EXPECT_EQ(load(dir.path(name), "pw", text).status, vorlet::stx::LoadStatus::Loaded);
    EXPECT_EQ(text, TEXT);
    // Saved again: the old file is replaced under the same name.
    ASSERT_EQ(save(dir.path(name), "pw", toBytes("again")), vorlet::stx::SaveStatus::Saved);
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
    EXPECT_EQ(readFile(dir.path(name)), reference::encryptFile("pw", toBytes("again")));
}

#ifndef _WIN32
TEST(SaveDocument, ReplacesAnOldFileKeepingItsPermissionBitsAndOwner)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    writeFile(path, toBytes("an older, longer document than the new one, still here"));
    ::chmod(path.c_str(), 0640);
    // Root saving another user's file must leave it that user's.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), unprivilegedUid(), unprivilegedUid()), 0);
    }
    ASSERT_EQ(save(path, "pw", toBytes("new")), vorlet::stx::SaveStatus::Saved);
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, unprivilegedUid());
        EXPECT_EQ(st.st_gid, unprivilegedUid());
    }
    EXPECT_EQ(readFile(path), reference::encryptFile("pw", toBytes("new")));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"});
}

TEST(SaveDocument, NewFileGetsTheUsualPermissionBits)
{
    TempDir dir;
    const mode_t old = ::umask(027);
    const auto status = save(dir.path("new.stx"), "pw", TEXT);
    ::umask(old);
    ASSERT_EQ(status, vorlet::stx::SaveStatus::Saved);
    struct stat st { };
    ::stat(dir.path("new.stx").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(SaveDocument, FollowsASymbolicLinkAndKeepsIt)
{
    TempDir dir;
    writeFile(dir.path("real.stx"), toBytes("old"));
    ASSERT_EQ(::symlink("real.stx", dir.path("link.stx").c_str()), 0);
    ASSERT_EQ(save(dir.path("link.stx"), "pw", TEXT), vorlet::stx::SaveStatus::Saved);
    struct stat st { };
    ASSERT_EQ(::lstat(dir.path("link.stx").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFile(dir.path("real.stx")), reference::encryptFile("pw", TEXT));
}
#endif

// The temporary files that killed saves of a document left go with its next
// save; other files beside it stay.
TEST(SaveDocument, NextSaveRemovesTheLeftoversOfKilledSaves)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    writeFile(path, toBytes("old"));
    // Another program's file of a name like the writer's, without its tag, stays.
    for (const char* name : {".doc.stx.vorlet-2f1c0a3b1.tmp", ".doc.stx.vorlet-2f1c0a3b2.tmp",
                             ".other.stx.vorlet-2f1c0a3b1.tmp", ".doc.stx.2f1c0a3b1.tmp", "notes.tmp"})
        writeFile(dir.path(name), toBytes("left"));
#ifndef _WIN32
    for (const char* name :
         {".doc.stx.vorlet-2f1c0a3b1.tmp", ".doc.stx.vorlet-2f1c0a3b2.tmp", ".doc.stx.2f1c0a3b1.tmp"})
        ::chmod(dir.path(name).c_str(), 0600);
#endif
    ASSERT_EQ(save(path, "pw", TEXT), vorlet::stx::SaveStatus::Saved);
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{".doc.stx.2f1c0a3b1.tmp", ".other.stx.vorlet-2f1c0a3b1.tmp", "doc.stx",
                                        "notes.tmp"}));
    EXPECT_EQ(readFile(path), reference::encryptFile("pw", TEXT));
}

TEST(SaveDocument, PathsThatCannotBeCreatedWriteNothing)
{
    TempDir dir;
    fs::create_directory(testdata::fromUtf8(dir.path("folder")));
#ifdef _WIN32
    // Devices, and a name that is no UTF-8.
    const std::vector<std::string> paths = {dir.path("missing/doc.stx"),
                                            dir.path("folder"),
                                            dir.path("folder/"),
                                            dir.path("folder\\"),
                                            "NUL",
                                            "CON",
                                            std::string(),
                                            dir.path("bad\xFF")};
    const std::vector<std::string> names = {"folder"};
#else
    ::mkfifo(dir.path("fifo").c_str(), 0600);
    const std::vector<std::string> paths = {dir.path("missing/doc.stx"), dir.path("folder"), dir.path("folder/"),
                                            dir.path("fifo"), std::string()};
    const std::vector<std::string> names = {"fifo", "folder"};
#endif
    for (const std::string& path : paths) {
        Components k;
        EXPECT_EQ(vorlet::stx::saveDocument(path, "pw", "text", k.ciphers, {}), vorlet::stx::SaveStatus::CannotCreate)
            << path;
        EXPECT_TRUE(k.allWiped()) << "components untouched";
    }
    EXPECT_EQ(dir.names(), names);
    EXPECT_TRUE(fs::is_empty(testdata::fromUtf8(dir.path("folder"))));
}

#ifndef _WIN32
// A write that fails part-way (here the file-size limit, as a full disk
// would) must leave the previous file byte for byte as it was.
TEST(SaveDocument, FailedWriteKeepsThePreviousFile)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "old password", toBytes("the only copy of the user's document")),
              vorlet::stx::SaveStatus::Saved);
    ::chmod(path.c_str(), 0604);
    const FileState before = stateOf(path);

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100 * 1024;
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    Components k;
    int code = 0;
    std::string what;
    std::mt19937 rng(3);
    const Bytes big = uniformRandomBytes(rng, 1 << 20);
    try {
        vorlet::stx::saveDocument(path, "new", std::string_view(reinterpret_cast<const char*>(big.data()), big.size()),
                                  k.ciphers, {});
    } catch (const vorlet::stx::IoError& e) {
        code = e.code();
        what = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, 101);
    EXPECT_EQ(what, "Disk full");
    EXPECT_TRUE(k.allWiped()) << "components wiped after an I/O error";
    EXPECT_TRUE(stateOf(path) == before) << "the previous file was changed";
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"}) << "the temporary file must be removed";
}
#endif

// A write that fails part-way, on any system, must leave the previous file
// byte for byte as it was and remove the temporary file. The failure is the
// system's disk-full error, given to the first write that goes past 300 KiB.
TEST(SaveDocument, WriteFailingPartWayKeepsThePreviousFile)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "old password", toBytes("the only copy of the user's document")),
              vorlet::stx::SaveStatus::Saved);
    const FileState before = stateOf(path);

    static std::atomic<size_t> written{0};
    written = 0;
    vorlet::stx::detail::setWriteFault([](size_t size) {
#ifdef _WIN32
        constexpr int diskFull = ERROR_DISK_FULL;
#else
        constexpr int diskFull = ENOSPC;
#endif
        return (written += size) > 300 * 1024 ? diskFull : 0;
    });
    std::mt19937 rng(3);
    const Bytes big = uniformRandomBytes(rng, 1 << 20);
    Components k;
    int code = 0;
    std::string what;
    try {
        vorlet::stx::saveDocument(path, "new", std::string_view(reinterpret_cast<const char*>(big.data()), big.size()),
                                  k.ciphers, {});
    } catch (const vorlet::stx::IoError& e) {
        code = e.code();
        what = e.what();
    }
    vorlet::stx::detail::setWriteFault(nullptr);

    EXPECT_GT(written.load(), 300u * 1024) << "the save never came to the failing write";
    EXPECT_EQ(code, 101);
    EXPECT_EQ(what, "Disk full");
    EXPECT_TRUE(k.allWiped()) << "components wiped after an I/O error";
    EXPECT_TRUE(stateOf(path) == before) << "the previous file was changed";
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"}) << "the temporary file must be removed";
}

TEST(SaveDocument, ExceptionFromEventProcessingKeepsThePreviousFile)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "pw", TEXT), vorlet::stx::SaveStatus::Saved);
    const FileState before = stateOf(path);
    int calls = 0;
    EXPECT_THROW(save(path, "pw", Bytes(50000, 'n'),
                      [&] {
                          if (++calls == 3)
                              throw std::runtime_error("window closed");
                      }),
                 std::runtime_error);
    EXPECT_TRUE(stateOf(path) == before);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"});
}

#ifndef _WIN32
// Permission bits do not bind root, so these run as an unprivileged user.
TEST(SaveDocument, ReadOnlyFileIsNotReplaced)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir.path("readonly.stx");
    writeFile(path, toBytes("keep me"));
    ::chown(path.c_str(), unprivilegedUid(), unprivilegedUid());
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(runUnprivileged([&]() -> std::string {
                  if (save(path, "pw", TEXT) != vorlet::stx::SaveStatus::CannotCreate)
                      return "a read-only file was saved over";
                  return readFile(path) == toBytes("keep me") ? "" : "the read-only file changed";
              }),
              "");
}

TEST(SaveDocument, WritesInPlaceWhereTheFolderTakesNoNewFile)
{
    TempDir dir;
    ::mkdir(dir.path("locked").c_str(), 0755);
    const std::string path = dir.path("locked/doc.stx");
    writeFile(path, Bytes(5000, 'o')); // longer than the new file: must be cut
    ::chmod(path.c_str(), 0666);
    // The user's own file: another user's is never written in place.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), unprivilegedUid(), unprivilegedUid()), 0);
    }
    ::chmod(dir.path().c_str(), 0755);
    const Bytes expected = reference::encryptFile("pw", TEXT);
    const auto saveInPlace = [&](bool inPlace) {
        Components k;
        return vorlet::stx::saveDocument(path, "pw",
                                         std::string_view(reinterpret_cast<const char*>(TEXT.data()), TEXT.size()),
                                         k.ciphers, {}, nullptr, true, inPlace);
    };
    EXPECT_EQ(runUnprivileged([&]() -> std::string {
                  // Only when the caller allows it: a failure would leave the file damaged.
                  if (::access(dir.path("locked").c_str(), W_OK) != 0) {
                      if (saveInPlace(false) != vorlet::stx::SaveStatus::OnlyInPlace)
                          return "written in place unasked";
                      if (readFile(path) != Bytes(5000, 'o'))
                          return "the file changed unasked";
                  }
                  if (saveInPlace(true) != vorlet::stx::SaveStatus::Saved)
                      return "not saved";
                  return readFile(path) == expected ? "" : "wrong content";
              }),
              "");
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path("locked"))->path().filename(), "doc.stx");
}

TEST(LoadDocument, ReadOnlyFileOpens)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string path = dir.path("readonly.stx");
    ASSERT_EQ(save(path, "pw", TEXT), vorlet::stx::SaveStatus::Saved);
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(runUnprivileged([&]() -> std::string {
                  Bytes text;
                  if (load(path, "pw", text).status != vorlet::stx::LoadStatus::Loaded)
                      return "a read-only file did not open";
                  return text == TEXT ? "" : "wrong text";
              }),
              "");
}

TEST(LoadDocument, WhatCannotBeOpenedFailsAtOnce)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    ::mkdir(dir.path("folder").c_str(), 0755);
    ::mkfifo(dir.path("fifo").c_str(), 0644);
    ::mkfifo(dir.path("fifo-with-writer").c_str(), 0644);
    // A writer that never writes: a read would wait for ever.
    const int writer = ::open(dir.path("fifo-with-writer").c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    writeFile(dir.path("unreadable.stx"), reference::encryptFile("pw", TEXT));
    ::chmod(dir.path("unreadable.stx").c_str(), 0200);

    // What is no file at all is told apart from a file that cannot be opened.
    using enum vorlet::stx::LoadStatus;
    const std::vector<std::pair<std::string, vorlet::stx::LoadStatus>> paths = {
        {dir.path("missing.stx"), CannotOpen},
        {"", CannotOpen},
        {dir.path("folder"), NotAFile},
        {dir.path("fifo"), NotAFile},
        {dir.path("fifo-with-writer"), NotAFile},
        {"/dev/zero", NotAFile},
        {"/dev/null", NotAFile}};
    auto allCannotOpen = [&]() -> std::string {
        for (const auto& [path, expected] : paths) {
            Bytes text;
            Components k;
            int events = 0;
            const std::vector<vorlet::stx::SecretString> pw{"pw"};
            const auto r = vorlet::stx::loadDocument(
                path, pw, k.ciphers, k.sha, [&](std::string_view) {}, [&] { ++events; });
            if (r.status != expected || events != 0)
                return "\"" + path + "\" did not fail as it should";
        }
        Bytes text;
        if (load(dir.path("unreadable.stx"), "pw", text).status != vorlet::stx::LoadStatus::CannotOpen)
            return "an unreadable file opened";
        return "";
    };
    // Run with a time limit: the fault shows as a hang.
    auto done = std::async(std::launch::async, [&] { return runUnprivileged(allCannotOpen); });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the reader hangs";
    EXPECT_EQ(done.get(), "");
    ::close(writer);
}
#endif

#ifdef _WIN32
// The attributes of a file a save replaces stay (ReplaceFileW keeps them).
TEST(SaveDocument, ReplacesAnOldFileKeepingItsAttributes)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    writeFile(path, toBytes("an older, longer document than the new one, still here"));
    ASSERT_TRUE(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_NE(::GetFileAttributesW(wide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    ASSERT_EQ(save(path, "pw", toBytes("new")), vorlet::stx::SaveStatus::Saved);
    EXPECT_EQ(readFile(path), reference::encryptFile("pw", toBytes("new")));
    EXPECT_NE(::GetFileAttributesW(wide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"});
}

// A file held by another program: one that shares it for reading only is
// refused at once; one that shares it for reading and writing but not for
// deleting (as this program's own reader does) makes the final replacement
// fail. Either way the old file stays as it was and no temporary file is left.
TEST(SaveDocument, FileHeldByAnotherProgramIsNotReplaced)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "pw", TEXT), vorlet::stx::SaveStatus::Saved);
    const FileState before = stateOf(path);

    HANDLE holder = ::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    vorlet::stx::AtomicFile file;
    EXPECT_EQ(file.open(path, false), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(save(path, "pw", toBytes("new")), vorlet::stx::SaveStatus::CannotCreate);
    ::CloseHandle(holder);
    EXPECT_TRUE(stateOf(path) == before);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"});

    const int reader = vorlet::stx::openForReading(path);
    ASSERT_GE(reader, 0);
    int systemError = 0;
    try {
        save(path, "pw", toBytes("new"));
        ADD_FAILURE() << "a file open elsewhere was replaced";
    } catch (const vorlet::stx::IoError& e) {
        systemError = e.systemError();
    }
    vorlet::stx::closeFile(reader);
    EXPECT_NE(systemError, 0);
    EXPECT_TRUE(stateOf(path) == before);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"});
}

// A read-only file is not saved over (the system's own refusal, as for a
// file without write permission elsewhere), but it opens.
TEST(SaveDocument, ReadOnlyFileIsNotReplacedButOpens)
{
    TempDir dir;
    const std::string path = dir.path("readonly.stx");
    ASSERT_EQ(save(path, "pw", TEXT), vorlet::stx::SaveStatus::Saved);
    ASSERT_TRUE(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const FileState before = stateOf(path);
    vorlet::stx::AtomicFile file;
    EXPECT_EQ(file.open(path, false), ERROR_ACCESS_DENIED);
    EXPECT_EQ(save(path, "pw", toBytes("new")), vorlet::stx::SaveStatus::CannotCreate);
    EXPECT_TRUE(stateOf(path) == before);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"readonly.stx"});

    Bytes text;
    EXPECT_EQ(load(path, "pw", text).status, vorlet::stx::LoadStatus::Loaded);
    EXPECT_EQ(text, TEXT);
}

TEST(LoadDocument, WhatCannotBeOpenedFailsAtOnce)
{
    TempDir dir;
    fs::create_directory(testdata::fromUtf8(dir.path("folder")));
    writeFile(dir.path("locked.stx"), reference::encryptFile("pw", TEXT));
    // Another program writes the file and shares it with nobody.
    const HANDLE writer = ::CreateFileW(wide(dir.path("locked.stx")).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // A folder does not open as a file on Windows; a device opens, and is no
    // file (the console, where a process has none, does not open at all).
    using enum vorlet::stx::LoadStatus;
    const std::vector<std::pair<std::string, vorlet::stx::LoadStatus>> paths = {
        {dir.path("missing.stx"), CannotOpen},
        {dir.path("missing/doc.stx"), CannotOpen},
        {dir.path("folder"), CannotOpen},
        {dir.path("locked.stx"), CannotOpen},
        {"NUL", NotAFile},
        {"CON", NotAFile},
        {"", CannotOpen}};
    auto allCannotOpen = [&]() -> std::string {
        for (const auto& [path, expected] : paths) {
            Components k;
            int events = 0;
            const std::vector<vorlet::stx::SecretString> pw{"pw"};
            const auto r = vorlet::stx::loadDocument(
                path, pw, k.ciphers, k.sha, [&](std::string_view) {}, [&] { ++events; });
            const bool noConsole = path == "CON" && r.status == CannotOpen;
            if ((r.status != expected && !noConsole) || events != 0)
                return "\"" + path + "\" did not fail as it should";
        }
        return "";
    };
    // Run with a time limit: the fault shows as a hang (a console read).
    auto done = std::async(std::launch::async, allCannotOpen);
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the reader hangs";
    EXPECT_EQ(done.get(), "");
    ::CloseHandle(writer);
}
#endif

TEST(LoadDocument, WrongPasswordLeavesFileUntouchedAndComponentsWiped)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "Secret", TEXT), vorlet::stx::SaveStatus::Saved);
    const FileState before = stateOf(path);

    for (const char* wrong : {"secret", "SECRET", "Secret ", ""}) {
        Components k;
        int pieces = 0, events = 0;
        const std::vector<vorlet::stx::SecretString> pw{wrong};
        const auto r = vorlet::stx::loadDocument(
            path, pw, k.ciphers, k.sha, [&](std::string_view) { ++pieces; }, [&] { ++events; });
        EXPECT_EQ(r.status, vorlet::stx::LoadStatus::WrongPassword) << wrong;
        EXPECT_EQ(pieces + events, 0);
        EXPECT_TRUE(k.allWiped());
    }
    EXPECT_TRUE(stateOf(path) == before);
    EXPECT_EQ(vorlet::stx::kIncorrectPasswordMessage, std::string("Incorrect Password - Please open file again!"));
}

TEST(LoadDocument, ShortFileEndsInReadBeyondEndOfFile)
{
    TempDir dir;
    const Bytes full = reference::encryptFile("pw", TEXT);
    for (size_t length : {size_t(0), size_t(1), size_t(31)}) {
        const std::string path = dir.path("short" + std::to_string(length));
        writeFile(path, Bytes(full.begin(), full.begin() + static_cast<long>(length)));
        Components k;
        int pieces = 0;
        const std::vector<vorlet::stx::SecretString> pw{"pw"};
        try {
            vorlet::stx::loadDocument(path, pw, k.ciphers, k.sha, [&](std::string_view) { ++pieces; }, {});
            ADD_FAILURE() << length << " bytes: no error";
        } catch (const vorlet::stx::IoError& e) {
            EXPECT_EQ(e.code(), 100);
            EXPECT_STREQ(e.what(), "Read beyond end of file");
        }
        EXPECT_EQ(pieces, 0);
        EXPECT_TRUE(k.allWiped());
    }
}

TEST(LoadDocument, EventsOnceAfterTheCheckBlockAndTextInOrder)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    std::mt19937 rng(11);
    const Bytes text = uniformRandomBytes(rng, 5 * 1024 * 1024 + 3); // more than one work buffer
    writeFile(path, reference::encryptFile("pw", text));
    Components k;
    Bytes got;
    int events = 0;
    const std::vector<vorlet::stx::SecretString> pw{"pw"};
    const auto r = vorlet::stx::loadDocument(
        path, pw, k.ciphers, k.sha,
        [&](std::string_view piece) {
            EXPECT_EQ(events, 1) << "events come before the body";
            got.insert(got.end(), piece.begin(), piece.end());
        },
        [&] { ++events; });
    EXPECT_EQ(r.status, vorlet::stx::LoadStatus::Loaded);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(got == text);
    EXPECT_TRUE(k.allWiped());
}

// A password typed as UTF-8 also opens files whose password was stored in
// Windows-1252; the index says which bytes matched.
TEST(LoadDocument, TriesTheWindows1252FormOfThePassword)
{
    TempDir dir;
    const std::string path = dir.path("legacy.stx");
    writeFile(path,
              reference::encryptFile("Gr\xFC\xDF"
                                     "e",
                                     TEXT));
    Components k;
    Bytes got;
    const auto candidates = vorlet::stx::passwordCandidates("Gr\xC3\xBC\xC3\x9F"
                                                            "e");
    const auto r = vorlet::stx::loadDocument(
        path, candidates, k.ciphers, k.sha, [&](std::string_view p) { got.insert(got.end(), p.begin(), p.end()); }, {});
    EXPECT_EQ(r.status, vorlet::stx::LoadStatus::Loaded);
    EXPECT_EQ(r.passwordIndex, 1);
    EXPECT_EQ(got, TEXT);
}

TEST(IoErrors, TextsByCode)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {2, "File not found"},     {3, "Invalid filename"},          {4, "Too many open files"},
        {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
        {32, "I/O error 32"},      {1005, "I/O error 1005"}};
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(vorlet::stx::ioErrorText(code), text);
        EXPECT_STREQ(vorlet::stx::IoError(code).what(), text.c_str());
    }
    // System errors map onto those codes; the rest keep their own number.
#ifdef _WIN32
    // The system's own codes: 2 to 5 are those codes already.
    EXPECT_EQ(vorlet::stx::ioErrorCode(ERROR_FILE_NOT_FOUND), 2);
    EXPECT_EQ(vorlet::stx::ioErrorCode(ERROR_PATH_NOT_FOUND), 3);
    EXPECT_EQ(vorlet::stx::ioErrorCode(ERROR_TOO_MANY_OPEN_FILES), 4);
    EXPECT_EQ(vorlet::stx::ioErrorCode(ERROR_ACCESS_DENIED), 5);
    EXPECT_EQ(vorlet::stx::ioErrorCode(ERROR_DISK_FULL), 101);
    EXPECT_EQ(vorlet::stx::ioErrorCode(ERROR_HANDLE_DISK_FULL), 101);
    EXPECT_EQ(vorlet::stx::ioErrorCode(ERROR_SHARING_VIOLATION), 32);
    EXPECT_STREQ(vorlet::stx::IoError(vorlet::stx::ioErrorCode(ERROR_LOCK_VIOLATION)).what(), "I/O error 33");
#else
    EXPECT_EQ(vorlet::stx::ioErrorCode(ENOENT), 2);
    EXPECT_EQ(vorlet::stx::ioErrorCode(ENOTDIR), 3);
    EXPECT_EQ(vorlet::stx::ioErrorCode(EMFILE), 4);
    EXPECT_EQ(vorlet::stx::ioErrorCode(EACCES), 5);
    EXPECT_EQ(vorlet::stx::ioErrorCode(ENOSPC), 101);
    EXPECT_EQ(vorlet::stx::ioErrorCode(EFBIG), 101);
    EXPECT_EQ(vorlet::stx::ioErrorCode(EIO), 1000 + EIO) << "EIO must not read as access denied";
#endif
}

} // namespace
