// Vorlet tests — the file handling under secure text files: the writer that
// replaces a file only when the new one is complete, and reading that never
// blocks on a path.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "stx/fileio.h"
#include "test_support.h"

namespace {

using namespace testsupport;

TEST(AtomicFile, OldFileStaysUntilCommitAndDiscardLeavesNoTrace)
{
    TempDir dir;
    const std::string path = dir.path("out");
    writeFile(path, toBytes("old"));
    {
        stx::AtomicFile file;
        ASSERT_EQ(file.open(path, false), 0);
        EXPECT_EQ(file.mode(), stx::AtomicFile::Mode::Replace);
        file.write(reinterpret_cast<const uint8_t*>("new bytes"), 9);
        EXPECT_EQ(readFile(path), toBytes("old")) << "replaced before commit";
        EXPECT_EQ(dir.names().size(), 2u);
        file.discard();
    }
    EXPECT_EQ(readFile(path), toBytes("old"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out"});

    {
        stx::AtomicFile file; // destroyed without commit: discarded
        ASSERT_EQ(file.open(path, false), 0);
        file.write(reinterpret_cast<const uint8_t*>("x"), 1);
    }
    EXPECT_EQ(readFile(path), toBytes("old"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out"});

    stx::AtomicFile file;
    ASSERT_EQ(file.open(path, false), 0);
    file.write(reinterpret_cast<const uint8_t*>("new"), 3);
    file.commit();
    EXPECT_EQ(readFile(path), toBytes("new"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"out"});
}

TEST(AtomicFile, WhyAFileCannotBeCreated)
{
    TempDir dir;
    ::mkdir(dir.path("folder").c_str(), 0700);
    stx::AtomicFile file;
    EXPECT_EQ(file.open(dir.path("missing/out"), true), ENOENT);
    EXPECT_EQ(file.open(dir.path("folder"), true), EISDIR);
    EXPECT_EQ(file.open("", true), ENOENT);
    EXPECT_EQ(file.mode(), stx::AtomicFile::Mode::Closed);
}

// Devices and FIFOs are written as streams when allowed; a FIFO nobody reads
// fails at once instead of blocking the open.
TEST(AtomicFile, StreamsToDevicesAndNeverBlocksOnAFifo)
{
    TempDir dir;
    stx::AtomicFile file;
    ASSERT_EQ(file.open("/dev/null", true), 0);
    EXPECT_EQ(file.mode(), stx::AtomicFile::Mode::Stream);
    file.write(reinterpret_cast<const uint8_t*>("abc"), 3);
    file.commit();

    ASSERT_EQ(file.open("/dev/full", true), 0);
    try {
        file.write(reinterpret_cast<const uint8_t*>("abc"), 3);
        ADD_FAILURE() << "a write to /dev/full succeeded";
    } catch (const stx::IoError& e) {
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
    const int fd = stx::openForReading(dir.path("fifo"));
    ASSERT_GE(fd, 0);
    uint8_t buffer[16];
    stx::FdSource source(fd);
    EXPECT_EQ(stx::readFull(source, buffer, sizeof buffer), 0u);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "the descriptor must block again after the open";
    ::close(fd);
    EXPECT_LT(stx::openForReading(dir.path("missing")), 0);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
