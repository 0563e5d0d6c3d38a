// Vorlet tests — the file handling under secure text files: the writer that
// replaces a file only when the new one is complete, reading that never
// blocks on a path, descriptors over pipes, and the system's error numbers
// and texts (errno on POSIX systems, the Win32 codes on Windows).
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "stx/fileio.h"
#include "stx/fileio_internal.h"
#include "stx/securetextfile.h"
#include "test_support.h"

namespace {

using namespace testsupport;

#ifdef _WIN32
// Wine: it keeps of a file's security only what Unix permission bits say,
// and its renaming cuts some long names of many-byte characters short.
bool underWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}
#endif

// A pipe's two descriptors: [0] reads, [1] writes.
void makePipe(int fds[2])
{
#ifdef _WIN32
    ASSERT_EQ(::_pipe(fds, 1 << 16, _O_BINARY), 0);
#else
    ASSERT_EQ(::pipe(fds), 0);
#endif
}

TEST(AtomicFile, OldFileStaysUntilCommitAndDiscardLeavesNoTrace)
{
    TempDir dir;
    const std::string path = dir.path("out");
    writeFile(path, toBytes("old"));
    {
        vorlet::stx::AtomicFile file;
        ASSERT_EQ(file.open(path, false), 0);
        EXPECT_EQ(file.mode(), vorlet::stx::AtomicFile::Mode::Replace);
        file.write(reinterpret_cast<const uint8_t*>("new bytes"), 9);
        EXPECT_EQ(readFile(path), toBytes("old")) << "replaced before commit";
        EXPECT_EQ(dir.names().size(), 2u);
        file.discard();
    }
    EXPECT_EQ(readFile(path), toBytes("old"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out"});

    {
        vorlet::stx::AtomicFile file; // destroyed without commit: discarded
        ASSERT_EQ(file.open(path, false), 0);
        file.write(reinterpret_cast<const uint8_t*>("x"), 1);
    }
    EXPECT_EQ(readFile(path), toBytes("old"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out"});

    vorlet::stx::AtomicFile file;
    ASSERT_EQ(file.open(path, false), 0);
    file.write(reinterpret_cast<const uint8_t*>("new"), 3);
    file.commit();
    EXPECT_EQ(readFile(path), toBytes("new"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out"});
}

#ifndef _WIN32
// A large file is flushed in the background while it is written; a failed
// flush fails the commit, even one still under way when the commit begins
// (the system reports a failed write-back only once, so the final flush
// would not see it again): the old file stays and the new one is removed.
// The fault fails every background sync with EIO, 100 ms after it began.
TEST(AtomicFile, FailedBackgroundFlushFailsTheCommit)
{
    TempDir dir;
    const std::string path = dir.path("out");
    writeFile(path, toBytes("old"));

    static std::atomic<int> syncs{0};
    syncs = 0;
    vorlet::stx::detail::setSyncFault([] {
        ++syncs;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return EIO;
    });
    int code = 0;
    {
        vorlet::stx::AtomicFile file;
        ASSERT_EQ(file.open(path, false), 0);
        const std::vector<uint8_t> mebibyte(1 << 20, 0x5A);
        for (int i = 0; i < 9; ++i)
            file.write(mebibyte.data(), mebibyte.size());
        while (syncs == 0)
            std::this_thread::yield();
        try {
            file.commit();
        } catch (const vorlet::stx::IoError& e) {
            code = e.code();
        }
    }
    vorlet::stx::detail::setSyncFault(nullptr);

    EXPECT_EQ(syncs.load(), 1);
    EXPECT_EQ(code, vorlet::stx::ioErrorCode(EIO));
    EXPECT_EQ(readFile(path), toBytes("old"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out"});
}
#endif

// The system's own error numbers say why: errno values, or Win32 codes.
TEST(AtomicFile, WhyAFileCannotBeCreated)
{
    TempDir dir;
    std::filesystem::create_directory(testdata::fromUtf8(dir.path("folder")));
    vorlet::stx::AtomicFile file;
#ifdef _WIN32
    EXPECT_EQ(file.open(dir.path("missing/out"), true), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(file.open(dir.path("folder"), true), ERROR_ACCESS_DENIED);
    EXPECT_EQ(file.open("", true), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(file.open(dir.path("bad\xFF"), true), ERROR_INVALID_NAME) << "a name that is no UTF-8";
#else
    EXPECT_EQ(file.open(dir.path("missing/out"), true), ENOENT);
    EXPECT_EQ(file.open(dir.path("folder"), true), EISDIR);
    EXPECT_EQ(file.open("", true), ENOENT);
#endif
    EXPECT_EQ(file.mode(), vorlet::stx::AtomicFile::Mode::Closed);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"folder"});
}

#ifdef _WIN32
// A device is written as a stream when allowed, and refused otherwise.
TEST(AtomicFile, StreamsToDevices)
{
    vorlet::stx::AtomicFile file;
    ASSERT_EQ(file.open("NUL", true), 0);
    EXPECT_EQ(file.mode(), vorlet::stx::AtomicFile::Mode::Stream);
    file.write(reinterpret_cast<const uint8_t*>("abc"), 3);
    file.commit();
    EXPECT_EQ(file.open("NUL", false), ERROR_INVALID_PARAMETER) << "only regular files when streams are not allowed";
    EXPECT_EQ(file.mode(), vorlet::stx::AtomicFile::Mode::Closed);
}
#else
// Devices and FIFOs are written as streams when allowed; a FIFO nobody reads
// fails at once instead of blocking the open.
TEST(AtomicFile, StreamsToDevicesAndNeverBlocksOnAFifo)
{
    TempDir dir;
    vorlet::stx::AtomicFile file;
    ASSERT_EQ(file.open("/dev/null", true), 0);
    EXPECT_EQ(file.mode(), vorlet::stx::AtomicFile::Mode::Stream);
    file.write(reinterpret_cast<const uint8_t*>("abc"), 3);
    file.commit();

    ASSERT_EQ(file.open("/dev/full", true), 0);
    try {
        file.write(reinterpret_cast<const uint8_t*>("abc"), 3);
        ADD_FAILURE() << "a write to /dev/full succeeded";
    } catch (const vorlet::stx::IoError& e) {
        EXPECT_EQ(e.code(), 101);
        EXPECT_EQ(e.systemError(), ENOSPC);
    }
    file.discard();

    ::mkfifo(dir.path("fifo").c_str(), 0600);
    EXPECT_EQ(file.open(dir.path("fifo"), true), ENXIO);
    EXPECT_EQ(file.open(dir.path("fifo"), false), EINVAL) << "only regular files when streams are not allowed";
}

TEST(OpenForReading, AFifoWithoutWriterEndsAtOnce)
{
    TempDir dir;
    ::mkfifo(dir.path("fifo").c_str(), 0600);
    const int fd = vorlet::stx::openForReading(dir.path("fifo"));
    ASSERT_GE(fd, 0);
    uint8_t buffer[16];
    vorlet::stx::FdSource source(fd);
    EXPECT_EQ(vorlet::stx::readFull(source, buffer, sizeof buffer), 0u);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "the descriptor must block again after the open";
    EXPECT_EQ(vorlet::stx::closeFile(fd), 0);
}
#endif

// Only names the writer itself makes are ever taken for its leftovers: they
// carry the program's tag, so no other program's file matches.
TEST(AtomicFile, KnowsItsOwnTemporaryNames)
{
    const std::string made = vorlet::stx::detail::temporarySibling("folder/notes.txt");
    ASSERT_TRUE(made.starts_with("folder/.notes.txt.vorlet-")) << made;
    EXPECT_TRUE(vorlet::stx::detail::isTemporaryNameOf(made.substr(7), "notes.txt")) << made;
    struct Case {
        const char* name;
        bool ours;
    };
    const Case cases[] = {
        {".notes.txt.vorlet-1a2b3c4.tmp", true},
        {".notes.txt.vorlet-abc.tmp", true},
        {".notes.txt.vorlet-0123456789abcdef012345.tmp", true},   // 22 digits: the most there can be
        {".notes.txt.vorlet-0123456789abcdef0123456.tmp", false}, // 23
        {".notes.txt.vorlet-ab.tmp", false},                      // fewer than one digit per part
        {".notes.txt.vorlet-1A2B3C.tmp", false},                  // upper case: not made here
        {".notes.txt.1a2b3c4.tmp", false},                        // another program's, without the tag
        {".notes.txt.other-1a2b3c4.tmp", false},
        {".notes.txt.swp", false},
        {".notes.txt.vorlet-draft.tmp", false},
        {".notes.txt.vorlet-1a2b3c.tmp~", false},
        {"notes.txt.vorlet-1a2b3c.tmp", false},
        {".other.txt.vorlet-1a2b3c.tmp", false},
        {".notes.txt.vorlet-1a2b3c.tmp.vorlet-1a2b3c.tmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vorlet::stx::detail::isTemporaryNameOf(c.name, "notes.txt"), c.ours) << c.name;
}

// A temporary name stays within the file system's limit, however long the
// target's name: the copy of the name is cut, between characters.
TEST(AtomicFile, TemporaryNamesStayWithinTheNameLimit)
{
    std::string twoByteName;
    while (twoByteName.size() < 300)
        twoByteName += "\xC3\xA9"; // é
    for (const size_t limit : {size_t(255), size_t(143)}) {
        for (const std::string& name : {std::string(limit, 'n'), std::string(limit - 1, 'n'),
                                        twoByteName.substr(0, limit - limit % 2), std::string("short")}) {
            SCOPED_TRACE("limit " + std::to_string(limit) + ", name of " + std::to_string(name.size()) + " bytes");
            const std::string made = vorlet::stx::detail::temporarySibling("folder/" + name, limit);
            const std::string leaf = made.substr(7);
            EXPECT_LE(leaf.size(), limit);
            EXPECT_TRUE(vorlet::stx::detail::isTemporaryNameOf(leaf, name, limit)) << leaf;
            const size_t copied = leaf.find(".vorlet-") - 1;
            EXPECT_EQ(leaf.compare(1, copied, name, 0, copied), 0) << "the copy is the name's start";
            if (name[0] != 'n' && name != "short") {
                EXPECT_EQ(copied % 2, 0u) << "cut inside a character";
            }
        }
    }
}

// Names up to the file system's limit are written, in any script (where
// the system renames them whole: not Wine, whatever program renames them).
TEST(AtomicFile, WritesNamesUpToTheLimit)
{
    TempDir dir;
    const size_t limit = vorlet::stx::detail::nameLimit(dir.path());
    std::vector<std::string> names{std::string(limit, 'n')};
#ifdef _WIN32
    const bool manyByteNames = !underWine();
#else
    const bool manyByteNames = true;
#endif
    if (manyByteNames) {
        // é: two bytes, one UTF-16 unit; as many as fit in the limit in bytes.
        names.emplace_back();
        for (size_t i = 0; i < limit / 2; ++i)
            names.back() += "\xC3\xA9";
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        vorlet::stx::AtomicFile file;
        ASSERT_EQ(file.open(dir.path(name), false), 0);
        file.write(reinterpret_cast<const uint8_t*>("long"), 4);
        file.commit();
        EXPECT_EQ(readFile(dir.path(name)), toBytes("long"));
    }
    EXPECT_EQ(dir.names().size(), names.size());
}

// The next write to a target removes what killed writes to it left, and
// nothing else: not other targets' files, not names it does not make, not
// the file of a writer still at work.
TEST(AtomicFile, RemovesLeftoversOfInterruptedWritesToTheSameTarget)
{
    TempDir dir;
    const std::string target = dir.path("out");
    const std::vector<std::string> leftovers = {".out.vorlet-4d2a1b2c0.tmp", ".out.vorlet-1f00e3.tmp"};
    // Among them another program's file of the user's own, owner-only, named
    // as the writer's names were before they carried its tag.
    const std::vector<std::string> others = {".out.draft.tmp", ".outer.vorlet-4d2a1b2c0.tmp", ".out.swp",
                                             "out.4d2a1b2c0.tmp", ".out.4d2a1b2c0.tmp"};
    for (const auto& name : leftovers)
        writeFile(dir.path(name), toBytes("plaintext of a killed run"));
    for (const auto& name : others)
        writeFile(dir.path(name), toBytes("someone else's"));
#ifndef _WIN32
    for (const auto& name : leftovers)
        ::chmod(dir.path(name).c_str(), 0600);
    ::chmod(dir.path(".out.4d2a1b2c0.tmp").c_str(), 0600);
    // Readable by others once: never a temporary file of the writer.
    writeFile(dir.path(".out.vorlet-5e6f70.tmp"), toBytes("shared"));
    ::chmod(dir.path(".out.vorlet-5e6f70.tmp").c_str(), 0644);
    // A link with a writer's name is not followed, nor removed.
    ASSERT_EQ(::symlink("out.keep", dir.path(".out.vorlet-777777.tmp").c_str()), 0);
    writeFile(dir.path("out.keep"), toBytes("kept"));
#endif
    const auto before = dir.names();

    // A writer at work on the same target keeps its file.
    vorlet::stx::AtomicFile running;
    ASSERT_EQ(running.open(target, false), 0);
    ASSERT_EQ(running.mode(), vorlet::stx::AtomicFile::Mode::Replace);
    std::vector<std::string> expectRemoved;
    for (const auto& name : leftovers)
        expectRemoved.push_back(dir.path(name));
    std::sort(expectRemoved.begin(), expectRemoved.end());
    auto removed = running.removedLeftovers();
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, expectRemoved);

    vorlet::stx::AtomicFile next;
    ASSERT_EQ(next.open(target, false), 0);
    EXPECT_TRUE(next.removedLeftovers().empty()) << "took a running writer's file: " << next.removedLeftovers()[0];
    running.write(reinterpret_cast<const uint8_t*>("first"), 5);
    running.commit();
    next.write(reinterpret_cast<const uint8_t*>("second"), 6);
    next.commit();
    EXPECT_EQ(readFile(target), toBytes("second"));

    std::vector<std::string> expected;
    for (const auto& name : before) {
        if (std::find(leftovers.begin(), leftovers.end(), name) == leftovers.end())
            expected.push_back(name);
    }
    expected.push_back("out");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);
}

// The rule the system applies to links in shared folders, such as /tmp.
TEST(AtomicFile, LinkRuleOfSharedFolders)
{
    struct Case {
        uint32_t folderMode, folderOwner, linkOwner, user;
        bool follow;
    };
    const Case cases[] = {
        {041777, 0, 1000, 1000, true},    // the user's own link in /tmp
        {041777, 0, 0, 1000, true},       // the folder owner's link
        {041777, 0, 1001, 1000, false},   // another user's link
        {041777, 0, 1001, 0, false},      // ... not followed by root either
        {041777, 1001, 1001, 1000, true}, // the folder is that user's
        {040777, 0, 1001, 1000, true},    // writable by everyone, not sticky
        {041775, 0, 1001, 1000, true},    // sticky, writable by a group only
        {040755, 0, 1001, 1000, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vorlet::stx::detail::linkMayBeFollowed(c.folderMode, c.folderOwner, c.linkOwner, c.user), c.follow)
            << std::oct << c.folderMode << std::dec << " folder of " << c.folderOwner << ", link of " << c.linkOwner
            << ", user " << c.user;
    }
}

#ifndef _WIN32
// The same rule for what is written as a stream rather than replaced: a
// FIFO, a device or a socket in a shared folder is another user's trap
// unless it is the user's or the folder owner's.
TEST(AtomicFile, StreamRuleOfSharedFolders)
{
    constexpr uint32_t FIFO = 0010644, DEVICE = 0020666, BLOCK = 0060660, SOCKET = 0140777, REGULAR = 0100644,
                       FOLDER = 0040755;
    struct Case {
        uint32_t folderMode, folderOwner, fileMode, fileOwner, user;
        bool write;
    };
    const Case cases[] = {
        {041777, 0, FIFO, 1001, 1000, false},     // another user's FIFO in /tmp
        {041777, 0, DEVICE, 1001, 1000, false},   // ... a device
        {041777, 0, BLOCK, 1001, 1000, false},    // ... a block device
        {041777, 0, SOCKET, 1001, 1000, false},   // ... a socket
        {041777, 0, FIFO, 1001, 0, false},        // ... not written by root either
        {041777, 0, FIFO, 1000, 1000, true},      // the user's own FIFO
        {041777, 0, FIFO, 0, 1000, true},         // the folder owner's
        {041777, 1001, DEVICE, 1001, 1000, true}, // the folder is that user's
        {040777, 0, FIFO, 1001, 1000, true},      // writable by everyone, not sticky
        {041775, 0, FIFO, 1001, 1000, true},      // sticky, writable by a group only
        {040755, 0, DEVICE, 1001, 1000, true},
        {041777, 0, REGULAR, 1001, 1000, true}, // replaced, never opened: not this rule's
        {041777, 0, FOLDER, 1001, 1000, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vorlet::stx::detail::streamMayBeWritten(c.folderMode, c.folderOwner, c.fileMode, c.fileOwner, c.user),
                  c.write)
            << std::oct << c.folderMode << " folder of " << std::dec << c.folderOwner << ", " << std::oct << c.fileMode
            << " of " << std::dec << c.fileOwner << ", user " << c.user;
    }
}

// A link another user made in a sticky folder that everyone may write to is
// not followed, where the system would not follow it either; its target
// stays as it was, and nothing is left in the folder. Links need root here:
// only root can give a link to another user.
TEST(AtomicFile, LinkOfAnotherUserInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's link";
    TempDir dir;
    const uid_t other = unprivilegedUid();
    ASSERT_EQ(::mkdir(dir.path("shared").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.path("shared").c_str(), 01777), 0);
    writeFile(dir.path("theirs"), toBytes("the other user's file"));
    ASSERT_EQ(::chown(dir.path("theirs").c_str(), other, other), 0);
    ASSERT_EQ(::symlink(dir.path("theirs").c_str(), dir.path("shared/notes.txt").c_str()), 0);
    ASSERT_EQ(::lchown(dir.path("shared/notes.txt").c_str(), other, other), 0);

    vorlet::stx::AtomicFile file;
    EXPECT_EQ(file.open(dir.path("shared/notes.txt"), true), vorlet::stx::kLinkNotFollowedError);
    EXPECT_EQ(file.mode(), vorlet::stx::AtomicFile::Mode::Closed);
    EXPECT_EQ(readFile(dir.path("theirs")), toBytes("the other user's file"));
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path("shared"))->path().filename(), "notes.txt");
    EXPECT_EQ(vorlet::stx::ioErrorCode(vorlet::stx::kLinkNotFollowedError), 5);
    EXPECT_NE(vorlet::stx::systemErrorText(vorlet::stx::kLinkNotFollowedError).find("symbolic link in a shared folder"),
              std::string::npos);

    // The user's own link there, and the same link where the folder is not
    // shared, are followed.
    ASSERT_EQ(::lchown(dir.path("shared/notes.txt").c_str(), 0, 0), 0);
    ASSERT_EQ(file.open(dir.path("shared/notes.txt"), true), 0);
    file.write(reinterpret_cast<const uint8_t*>("mine"), 4);
    file.commit();
    EXPECT_EQ(readFile(dir.path("theirs")), toBytes("mine"));
    ASSERT_EQ(::lchown(dir.path("shared/notes.txt").c_str(), other, other), 0);
    ASSERT_EQ(::chmod(dir.path("shared").c_str(), 0777), 0);
    ASSERT_EQ(file.open(dir.path("shared/notes.txt"), true), 0);
    file.discard();
}

// Another user's FIFO in a sticky folder that everyone may write to is not
// written to, though its reader waits: whoever made it would read the text.
// The user's own there is written as a stream. Only root can give a FIFO to
// another user.
TEST(AtomicFile, FifoOfAnotherUserInASharedFolderIsNotWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's FIFO";
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.path("shared").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.path("shared").c_str(), 01777), 0);
    const std::string fifo = dir.path("shared/out.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_EQ(::chown(fifo.c_str(), unprivilegedUid(), unprivilegedUid()), 0);
    // Its reader is there, so an open for writing would succeed at once.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    vorlet::stx::AtomicFile file;
    EXPECT_EQ(file.open(fifo, true), vorlet::stx::kStreamNotOwnedError);
    EXPECT_EQ(file.mode(), vorlet::stx::AtomicFile::Mode::Closed);
    EXPECT_EQ(vorlet::stx::ioErrorCode(vorlet::stx::kStreamNotOwnedError), 5);
    EXPECT_NE(vorlet::stx::systemErrorText(vorlet::stx::kStreamNotOwnedError).find("FIFO, device or socket"),
              std::string::npos);
    // A device of another user there is refused the same way.
    const std::string device = dir.path("shared/null");
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        ASSERT_EQ(::chown(device.c_str(), unprivilegedUid(), unprivilegedUid()), 0);
        EXPECT_EQ(file.open(device, true), vorlet::stx::kStreamNotOwnedError);
    }

    ASSERT_EQ(::chown(fifo.c_str(), 0, 0), 0);
    ASSERT_EQ(file.open(fifo, true), 0);
    EXPECT_EQ(file.mode(), vorlet::stx::AtomicFile::Mode::Stream);
    file.write(reinterpret_cast<const uint8_t*>("mine"), 4);
    file.commit();
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 4) << "only the user's own FIFO was written to, once";
    EXPECT_STREQ(got, "mine");
    ::close(reader);
}

// Where the folder takes no new file, a file can only be written in place,
// and a failure then damages it: only when the caller allows it, and only
// the user's own file; another user's, even writable by all, is refused.
// Plaintext makes the file its owner's alone before its first byte.
TEST(AtomicFile, WritesInPlaceOnlyWhenAllowedAndOnlyTheUsersOwnFile)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_EQ(::mkdir(dir.path("locked").c_str(), 0755), 0);
    writeFile(dir.path("locked/theirs"), toBytes("not yours"));
    ::chmod(dir.path("locked/theirs").c_str(), 0666);
    const bool root = ::geteuid() == 0;
    if (!root)
        GTEST_SKIP() << "needs root to give a file to another user";
    writeFile(dir.path("locked/mine"), toBytes("yours"));
    ASSERT_EQ(::chown(dir.path("locked/mine").c_str(), unprivilegedUid(), unprivilegedUid()), 0);
    ::chmod(dir.path("locked/mine").c_str(), 0644);
    using vorlet::stx::AtomicFile;
    EXPECT_EQ(runUnprivileged([&]() -> std::string {
                  AtomicFile file;
                  if (const int err = file.open(dir.path("locked/theirs"), true, AtomicFile::NewFile::Usual,
                                                AtomicFile::InPlace::Allowed);
                      err != vorlet::stx::kNotOwnedError)
                      return "another user's file: open gave " + std::to_string(err);
                  if (const int err = file.open(dir.path("locked/mine"), true, AtomicFile::NewFile::OwnerOnly);
                      err != vorlet::stx::kOnlyInPlaceError)
                      return "in place unasked: open gave " + std::to_string(err);
                  if (file.mode() != AtomicFile::Mode::Closed || readFile(dir.path("locked/mine")) != toBytes("yours"))
                      return "the refused file was touched";
                  if (file.open(dir.path("locked/mine"), true, AtomicFile::NewFile::OwnerOnly,
                                AtomicFile::InPlace::Allowed) != 0 ||
                      file.mode() != AtomicFile::Mode::InPlace)
                      return "the user's own file was not written in place";
                  struct stat st { };
                  if (::stat(dir.path("locked/mine").c_str(), &st) != 0 || (st.st_mode & 07777) != 0600)
                      return "readable by others while plaintext is written";
                  file.write(reinterpret_cast<const uint8_t*>("new"), 3);
                  file.commit();
                  const auto change = file.modeChange();
                  if (!change || change->from != 0644 || change->to != 0600)
                      return "the change of mode is not told";
                  return "";
              }),
              "");
    EXPECT_EQ(readFile(dir.path("locked/theirs")), toBytes("not yours"));
    EXPECT_EQ(readFile(dir.path("locked/mine")), toBytes("new"));
}

mode_t modeOf(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A new file of plaintext is its owner's alone whatever the umask; a
// replaced file keeps its bits; where the old owner or group cannot be
// kept, no bits are kept that would let others in.
TEST(AtomicFile, PermissionBitsOfNewAndReplacedFiles)
{
    TempDir dir;
    const mode_t oldMask = ::umask(022);
    const auto write = [](const std::string& path, vorlet::stx::AtomicFile::NewFile newFile) {
        vorlet::stx::AtomicFile file;
        if (file.open(path, false, newFile) != 0)
            return false;
        file.write(reinterpret_cast<const uint8_t*>("x"), 1);
        file.commit();
        return true;
    };
    EXPECT_TRUE(write(dir.path("usual"), vorlet::stx::AtomicFile::NewFile::Usual));
    EXPECT_EQ(modeOf(dir.path("usual")), 0644u);
    EXPECT_TRUE(write(dir.path("private"), vorlet::stx::AtomicFile::NewFile::OwnerOnly));
    EXPECT_EQ(modeOf(dir.path("private")), 0600u);
    // A replaced file keeps its bits, but plaintext only its owner's.
    writeFile(dir.path("kept"), toBytes("old"));
    ::chmod(dir.path("kept").c_str(), 0664);
    vorlet::stx::AtomicFile replaced;
    ASSERT_EQ(replaced.open(dir.path("kept"), false), 0);
    replaced.commit();
    EXPECT_EQ(modeOf(dir.path("kept")), 0664u);
    EXPECT_FALSE(replaced.modeChange());
    ASSERT_EQ(replaced.open(dir.path("kept"), false, vorlet::stx::AtomicFile::NewFile::OwnerOnly), 0);
    replaced.commit();
    EXPECT_EQ(modeOf(dir.path("kept")), 0600u);
    ASSERT_TRUE(replaced.modeChange());
    EXPECT_EQ(replaced.modeChange()->from, 0664u);
    EXPECT_EQ(replaced.modeChange()->to, 0600u);
    ::chmod(dir.path("kept").c_str(), 0600);
    ASSERT_EQ(replaced.open(dir.path("kept"), false, vorlet::stx::AtomicFile::NewFile::OwnerOnly), 0);
    replaced.commit();
    EXPECT_FALSE(replaced.modeChange()) << "an owner-only file keeps its bits";
    ::umask(oldMask);

    if (::geteuid() != 0)
        return;
    // Plaintext in place of another user's file readable by all: it stays
    // that user's, and is readable by that user alone.
    const uid_t other = unprivilegedUid() - 1;
    const std::string theirs = dir.path("theirs");
    writeFile(theirs, toBytes("old"));
    ASSERT_EQ(::chown(theirs.c_str(), other, other), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0644), 0);
    EXPECT_TRUE(write(theirs, vorlet::stx::AtomicFile::NewFile::OwnerOnly));
    struct stat st { };
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, other);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << std::oct << (st.st_mode & 07777);

    // Another user's set-group-id file, group-writable, in a folder both may
    // write to: the writer cannot give the new file away, so it drops the
    // set-id bits and the group's bits.
    ::chmod(dir.path().c_str(), 0777);
    ASSERT_EQ(::chmod(theirs.c_str(), 02666), 0);
    EXPECT_EQ(runUnprivileged([&]() -> std::string {
                  return write(theirs, vorlet::stx::AtomicFile::NewFile::Usual) ? "" : "not written";
              }),
              "");
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, unprivilegedUid());
    EXPECT_EQ(st.st_mode & 07777, 0606u) << std::oct << (st.st_mode & 07777);
}
#endif

#ifdef _WIN32
// The string form of a SID ("S-1-5-18").
std::string sidText(PSID sid)
{
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text))
        return "?";
    std::string out;
    for (const wchar_t* c = text; *c; ++c)
        out += static_cast<char>(*c);
    ::LocalFree(text);
    return out;
}

// The DACL of the file at path: whether it is protected (takes nothing from
// its folder), and whom its entries let in, sorted.
struct Dacl {
    bool read = false;
    bool isProtected = false;
    std::vector<std::string> allowed;
};

Dacl daclOf(const std::string& path)
{
    std::wstring wide = testdata::fromUtf8(path).wstring();
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    Dacl dacl;
    if (::GetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl, nullptr,
                                &descriptor) != ERROR_SUCCESS)
        return dacl;
    dacl.read = true;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    dacl.isProtected = (control & SE_DACL_PROTECTED) != 0;
    for (DWORD i = 0; acl && i < acl->AceCount; ++i) {
        void* ace = nullptr;
        if (::GetAce(acl, i, &ace) && static_cast<ACE_HEADER*>(ace)->AceType == ACCESS_ALLOWED_ACE_TYPE)
            dacl.allowed.push_back(sidText(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart));
    }
    ::LocalFree(descriptor);
    std::sort(dacl.allowed.begin(), dacl.allowed.end());
    return dacl;
}

// The user, the system and the Administrators group, sorted: who may use a
// file that is the user's alone.
std::vector<std::string> usersAlone()
{
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    ::GetTokenInformation(token, TokenUser, user.data(), size, &size);
    ::CloseHandle(token);
    std::vector<std::string> sids = {sidText(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid), "S-1-5-18",
                                     "S-1-5-32-544"};
    std::sort(sids.begin(), sids.end());
    return sids;
}

// Every temporary file, and a new file of plaintext, is the user's alone
// from its creation, whatever its folder hands down; a new file written as
// usual has, once in place, what any new file there has. (Wine keeps no
// Administrators and no protection, but no one else is let in there either,
// where a new file would let everyone read it.)
TEST(AtomicFile, TemporaryAndPlaintextFilesAreTheUsersAlone)
{
    TempDir dir;
    writeFile(dir.path("reference"), toBytes("made as usual"));
    const Dacl usual = daclOf(dir.path("reference"));
    ASSERT_TRUE(usual.read);
    const std::vector<std::string> users = usersAlone();
    const auto expectUsersAlone = [&](const Dacl& dacl) {
        ASSERT_TRUE(dacl.read);
        if (underWine()) {
            EXPECT_FALSE(dacl.allowed.empty());
            for (const std::string& sid : dacl.allowed)
                EXPECT_NE(std::find(users.begin(), users.end(), sid), users.end()) << sid << " let in";
        } else {
            EXPECT_TRUE(dacl.isProtected);
            EXPECT_EQ(dacl.allowed, users);
        }
    };
    for (const auto newFile : {vorlet::stx::AtomicFile::NewFile::OwnerOnly, vorlet::stx::AtomicFile::NewFile::Usual}) {
        const bool plaintext = newFile == vorlet::stx::AtomicFile::NewFile::OwnerOnly;
        SCOPED_TRACE(plaintext ? "plaintext" : "usual");
        const std::string path = dir.path(plaintext ? "plain.txt" : "doc.stx");
        vorlet::stx::AtomicFile file;
        ASSERT_EQ(file.open(path, false, newFile), 0);
        expectUsersAlone(daclOf(file.temporaryPath()));
        file.write(reinterpret_cast<const uint8_t*>("text"), 4);
        file.commit();
        if (plaintext) {
            expectUsersAlone(daclOf(path));
        } else {
            const Dacl made = daclOf(path);
            EXPECT_FALSE(made.isProtected);
            EXPECT_EQ(made.allowed, usual.allowed);
        }
        EXPECT_EQ(readFile(path), toBytes("text"));
    }
}

// Leftovers are removed only when they are the user's own: a file of the
// writer's name that another account owns stays.
TEST(AtomicFile, LeftoversOfOtherOwnersStay)
{
    TempDir dir;
    const std::string mine = dir.path(".out.vorlet-4d2a1b2c0.tmp");
    const std::string theirs = dir.path(".out.vorlet-1f00e3.tmp");
    writeFile(mine, toBytes("left"));
    writeFile(theirs, toBytes("left"));
    alignas(void*) unsigned char system[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof system;
    ASSERT_TRUE(::CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &size));
    std::wstring wide = testdata::fromUtf8(theirs).wstring();
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, system, nullptr, nullptr,
                                nullptr) != ERROR_SUCCESS ||
        ::GetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        GTEST_SKIP() << "cannot give a file to the system account";
    const bool given = ::EqualSid(owner, system);
    ::LocalFree(descriptor);
    if (!given)
        GTEST_SKIP() << "the file system keeps no owner but the user (Wine)";
    vorlet::stx::AtomicFile file;
    ASSERT_EQ(file.open(dir.path("out"), false), 0);
    EXPECT_EQ(file.removedLeftovers(), std::vector<std::string>{mine});
    file.discard();
    EXPECT_EQ(dir.names(), std::vector<std::string>{".out.vorlet-1f00e3.tmp"});
}
#endif

// What describeFile tells, and the errors of opening what is not there.
TEST(OpenForReading, DescribesFilesAndSaysWhyNot)
{
    TempDir dir;
    writeFile(dir.path("five"), toBytes("12345"));
    std::filesystem::create_directory(testdata::fromUtf8(dir.path("folder")));

    const int fd = vorlet::stx::openForReading(dir.path("five"));
    ASSERT_GE(fd, 0);
    vorlet::stx::FileInfo info;
    ASSERT_EQ(vorlet::stx::describeFile(fd, info), 0);
    EXPECT_TRUE(info.regular);
    EXPECT_FALSE(info.directory);
    EXPECT_EQ(info.size, 5u);
    const int again = vorlet::stx::openForReading(dir.path("five"));
    ASSERT_GE(again, 0);
    vorlet::stx::FileInfo sameFile;
    ASSERT_EQ(vorlet::stx::describeFile(again, sameFile), 0);
    EXPECT_EQ(sameFile.device, info.device);
    EXPECT_EQ(sameFile.index, info.index) << "two descriptors of one file must show the same file";
    uint8_t buffer[8];
    vorlet::stx::FdSource source(fd);
    EXPECT_EQ(source.remainingHint(), std::optional<uint64_t>(5));
    EXPECT_EQ(vorlet::stx::readFull(source, buffer, sizeof buffer), 5u);
    EXPECT_EQ(source.remainingHint(), std::optional<uint64_t>(0));
    EXPECT_EQ(vorlet::stx::closeFile(fd), 0);
    EXPECT_EQ(vorlet::stx::closeFile(again), 0);

    const int none = vorlet::stx::openForReading(dir.path("missing"));
    const int err = vorlet::stx::lastSystemError();
    EXPECT_LT(none, 0);
#ifdef _WIN32
    EXPECT_EQ(err, ERROR_FILE_NOT_FOUND);
    // The system's own text (its wording differs between Windows and Wine),
    // without the line break FormatMessageW ends it with.
    const std::string text = vorlet::stx::systemErrorText(err);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, "Error 2") << "no text from the system";
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_EQ(vorlet::stx::openForReading(dir.path("folder")), -1) << "a folder is no file to read";
    // A device opens, and shows as no regular file.
    const int device = vorlet::stx::openForReading("NUL");
    ASSERT_GE(device, 0);
    ASSERT_EQ(vorlet::stx::describeFile(device, info), 0);
    EXPECT_FALSE(info.regular);
    vorlet::stx::closeFile(device);
#else
    EXPECT_EQ(err, ENOENT);
    EXPECT_EQ(vorlet::stx::systemErrorText(err), "No such file or directory");
    const int folder = vorlet::stx::openForReading(dir.path("folder"));
    ASSERT_GE(folder, 0);
    ASSERT_EQ(vorlet::stx::describeFile(folder, info), 0);
    EXPECT_TRUE(info.directory);
    EXPECT_FALSE(info.regular);
    vorlet::stx::closeFile(folder);
#endif
}

// Bytes pass through a pipe whole, and the reader sees the end once the
// writer has closed its end (on Windows a broken pipe, which is the end).
TEST(FdSource, PipeCarriesEverythingAndThenEnds)
{
    int fds[2];
    makePipe(fds);
    std::mt19937 rng(5);
    const Bytes data = uniformRandomBytes(rng, 300000); // more than the pipe holds
    std::thread writer([&] {
        vorlet::stx::FdSink(fds[1]).write(data.data(), data.size());
        vorlet::stx::closeFile(fds[1]);
    });
    Bytes got(data.size() + 10);
    vorlet::stx::FdSource source(fds[0]);
    const size_t n = vorlet::stx::readFull(source, got.data(), got.size());
    writer.join();
    got.resize(n);
    EXPECT_TRUE(got == data);
    EXPECT_EQ(source.read(got.data(), 1), 0u) << "the end stays the end";
    EXPECT_EQ(source.remainingHint(), std::nullopt);
    vorlet::stx::closeFile(fds[0]);
}

} // namespace
