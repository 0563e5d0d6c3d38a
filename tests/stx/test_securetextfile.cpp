// Vorlet tests — the editor's file routines: saving and opening files, the
// messages and I/O errors, and the faults they mend (a failed save keeps
// the old file, read-only files open, non-files fail at once).
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <future>

#include "reference_stx.h"
#include "test_support.h"

namespace {

using namespace testsupport;

constexpr char TEXT_BYTES[] = "Line one\r\nLine two\r\nZero \0 byte";
const Bytes TEXT = toBytes(std::string_view(TEXT_BYTES, sizeof TEXT_BYTES - 1));

struct FileState {
    Bytes bytes;
    mode_t mode;
    ino_t inode;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {readFile(path), st.st_mode, st.st_ino};
}

TEST(SaveDocument, WritesTheFormatAndLoadsBack)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "pw", TEXT), stx::SaveStatus::Saved);
    EXPECT_EQ(readFile(path), reference::encryptFile("pw", TEXT));

    Bytes text;
    const auto result = load(path, "pw", text);
    EXPECT_EQ(result.status, stx::LoadStatus::Loaded);
    EXPECT_EQ(result.passwordIndex, 0);
    EXPECT_EQ(text, TEXT) << "a zero byte must not cut the text short";
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"}) << "no temporary file may stay behind";
}

TEST(SaveDocument, EmptyTextIsTheCheckBlockAloneAndOpensEmpty)
{
    TempDir dir;
    const std::string path = dir.path("empty.stx");
    ASSERT_EQ(save(path, "", {}), stx::SaveStatus::Saved);
    EXPECT_EQ(readFile(path).size(), 32u);
    Bytes text;
    int pieces = 0;
    Components k;
    const std::vector<std::string> pw{""};
    const auto result = stx::loadDocument(path, pw, k.ciphers, k.sha, [&](std::string_view) { ++pieces; }, {});
    EXPECT_EQ(result.status, stx::LoadStatus::Loaded);
    EXPECT_EQ(pieces, 0);
}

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
    ASSERT_EQ(save(path, "pw", toBytes("new")), stx::SaveStatus::Saved);
    struct stat st {};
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
    ASSERT_EQ(status, stx::SaveStatus::Saved);
    struct stat st {};
    ::stat(dir.path("new.stx").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(SaveDocument, FollowsASymbolicLinkAndKeepsIt)
{
    TempDir dir;
    writeFile(dir.path("real.stx"), toBytes("old"));
    ASSERT_EQ(::symlink("real.stx", dir.path("link.stx").c_str()), 0);
    ASSERT_EQ(save(dir.path("link.stx"), "pw", TEXT), stx::SaveStatus::Saved);
    struct stat st {};
    ASSERT_EQ(::lstat(dir.path("link.stx").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFile(dir.path("real.stx")), reference::encryptFile("pw", TEXT));
}

TEST(SaveDocument, PathsThatCannotBeCreatedWriteNothing)
{
    TempDir dir;
    ::mkdir(dir.path("folder").c_str(), 0700);
    ::mkfifo(dir.path("fifo").c_str(), 0600);
    for (const std::string& path : {dir.path("missing/doc.stx"), dir.path("folder"), dir.path("folder/"),
                                    dir.path("fifo"), std::string()}) {
        Components k;
        EXPECT_EQ(stx::saveDocument(path, "pw", "text", k.ciphers, {}), stx::SaveStatus::CannotCreate) << path;
        EXPECT_TRUE(k.allWiped()) << "components untouched";
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"fifo", "folder"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("folder")));
    EXPECT_EQ(stx::cannotSaveMessage("/x/missing/doc.stx"),
              "Cannot save to \"/x/missing/doc.stx\". Please try again later!");
}

// A write that fails part-way (here the file-size limit, as a full disk
// would) must leave the previous file byte for byte as it was.
TEST(SaveDocument, FailedWriteKeepsThePreviousFile)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "old password", toBytes("the only copy of the user's document")), stx::SaveStatus::Saved);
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
        stx::saveDocument(path, "new", std::string_view(reinterpret_cast<const char*>(big.data()), big.size()),
                          k.ciphers, {});
    } catch (const stx::IoError& e) {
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

TEST(SaveDocument, ExceptionFromEventProcessingKeepsThePreviousFile)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "pw", TEXT), stx::SaveStatus::Saved);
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
                  if (save(path, "pw", TEXT) != stx::SaveStatus::CannotCreate)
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
    ::chmod(dir.path().c_str(), 0755);
    const Bytes expected = reference::encryptFile("pw", TEXT);
    EXPECT_EQ(runUnprivileged([&]() -> std::string {
                  if (save(path, "pw", TEXT) != stx::SaveStatus::Saved)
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
    ASSERT_EQ(save(path, "pw", TEXT), stx::SaveStatus::Saved);
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(runUnprivileged([&]() -> std::string {
                  Bytes text;
                  if (load(path, "pw", text).status != stx::LoadStatus::Loaded)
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

    const std::vector<std::string> paths = {dir.path("missing.stx"), dir.path("folder"),  dir.path("fifo"),
                                            dir.path("fifo-with-writer"), "/dev/zero", "/dev/null", ""};
    auto allCannotOpen = [&]() -> std::string {
        for (const auto& path : paths) {
            Bytes text;
            Components k;
            int events = 0;
            const std::vector<std::string> pw{"pw"};
            const auto r = stx::loadDocument(path, pw, k.ciphers, k.sha, [&](std::string_view) {},
                                             [&] { ++events; });
            if (r.status != stx::LoadStatus::CannotOpen || events != 0)
                return "\"" + path + "\" did not fail as a file that cannot be opened";
        }
        Bytes text;
        if (load(dir.path("unreadable.stx"), "pw", text).status != stx::LoadStatus::CannotOpen)
            return "an unreadable file opened";
        return "";
    };
    // Run with a time limit: the fault shows as a hang.
    auto done = std::async(std::launch::async, [&] { return runUnprivileged(allCannotOpen); });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the reader hangs";
    EXPECT_EQ(done.get(), "");
    ::close(writer);
    EXPECT_EQ(stx::kCannotOpenMessage, std::string("Can't open file - is it already open?"));
}

TEST(LoadDocument, WrongPasswordLeavesFileUntouchedAndComponentsWiped)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "Secret", TEXT), stx::SaveStatus::Saved);
    const FileState before = stateOf(path);
    struct stat st0 {};
    ::stat(path.c_str(), &st0);

    for (const char* wrong : {"secret", "SECRET", "Secret ", ""}) {
        Components k;
        int pieces = 0, events = 0;
        const std::vector<std::string> pw{wrong};
        const auto r = stx::loadDocument(path, pw, k.ciphers, k.sha, [&](std::string_view) { ++pieces; },
                                         [&] { ++events; });
        EXPECT_EQ(r.status, stx::LoadStatus::WrongPassword) << wrong;
        EXPECT_EQ(pieces + events, 0);
        EXPECT_TRUE(k.allWiped());
    }
    struct stat st1 {};
    ::stat(path.c_str(), &st1);
    EXPECT_TRUE(stateOf(path) == before);
    EXPECT_EQ(st0.st_mtim.tv_nsec, st1.st_mtim.tv_nsec);
    EXPECT_EQ(stx::kIncorrectPasswordMessage, std::string("Incorrect Password - Please open file again!"));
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
        const std::vector<std::string> pw{"pw"};
        try {
            stx::loadDocument(path, pw, k.ciphers, k.sha, [&](std::string_view) { ++pieces; }, {});
            ADD_FAILURE() << length << " bytes: no error";
        } catch (const stx::IoError& e) {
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
    const std::vector<std::string> pw{"pw"};
    const auto r = stx::loadDocument(
        path, pw, k.ciphers, k.sha,
        [&](std::string_view piece) {
            EXPECT_EQ(events, 1) << "events come before the body";
            got.insert(got.end(), piece.begin(), piece.end());
        },
        [&] { ++events; });
    EXPECT_EQ(r.status, stx::LoadStatus::Loaded);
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
    writeFile(path, reference::encryptFile("Gr\xFC\xDF" "e", TEXT));
    Components k;
    Bytes got;
    const auto candidates = stx::passwordCandidates("Gr\xC3\xBC\xC3\x9F" "e");
    const auto r = stx::loadDocument(
        path, candidates, k.ciphers, k.sha, [&](std::string_view p) { got.insert(got.end(), p.begin(), p.end()); },
        {});
    EXPECT_EQ(r.status, stx::LoadStatus::Loaded);
    EXPECT_EQ(r.passwordIndex, 1);
    EXPECT_EQ(got, TEXT);
}

TEST(IoErrors, TextsByCode)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {2, "File not found"},     {3, "Invalid filename"},        {4, "Too many open files"},
        {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
        {32, "I/O error 32"},      {1005, "I/O error 1005"}};
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(stx::ioErrorText(code), text);
        EXPECT_STREQ(stx::IoError(code).what(), text.c_str());
    }
    // System errors map onto those codes; the rest keep their own number.
    EXPECT_EQ(stx::ioErrorCode(ENOENT), 2);
    EXPECT_EQ(stx::ioErrorCode(ENOTDIR), 3);
    EXPECT_EQ(stx::ioErrorCode(EMFILE), 4);
    EXPECT_EQ(stx::ioErrorCode(EACCES), 5);
    EXPECT_EQ(stx::ioErrorCode(ENOSPC), 101);
    EXPECT_EQ(stx::ioErrorCode(EFBIG), 101);
    EXPECT_EQ(stx::ioErrorCode(EIO), 1000 + EIO) << "EIO must not read as access denied";
}

} // namespace
