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
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <thread>

#include "stx/fileio.h"
#include "test_support.h"

namespace {

using namespace testsupport;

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

// The system's own error numbers say why: errno values, or Win32 codes.
TEST(AtomicFile, WhyAFileCannotBeCreated)
{
    TempDir dir;
    std::filesystem::create_directory(testdata::fromUtf8(dir.path("folder")));
    stx::AtomicFile file;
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
    EXPECT_EQ(file.mode(), stx::AtomicFile::Mode::Closed);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"folder"});
}

#ifdef _WIN32
// A device is written as a stream when allowed, and refused otherwise.
TEST(AtomicFile, StreamsToDevices)
{
    stx::AtomicFile file;
    ASSERT_EQ(file.open("NUL", true), 0);
    EXPECT_EQ(file.mode(), stx::AtomicFile::Mode::Stream);
    file.write(reinterpret_cast<const uint8_t*>("abc"), 3);
    file.commit();
    EXPECT_EQ(file.open("NUL", false), ERROR_INVALID_PARAMETER) << "only regular files when streams are not allowed";
    EXPECT_EQ(file.mode(), stx::AtomicFile::Mode::Closed);
}
#else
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
    EXPECT_EQ(stx::closeFile(fd), 0);
}
#endif

// What describeFile tells, and the errors of opening what is not there.
TEST(OpenForReading, DescribesFilesAndSaysWhyNot)
{
    TempDir dir;
    writeFile(dir.path("five"), toBytes("12345"));
    std::filesystem::create_directory(testdata::fromUtf8(dir.path("folder")));

    const int fd = stx::openForReading(dir.path("five"));
    ASSERT_GE(fd, 0);
    stx::FileInfo info;
    ASSERT_EQ(stx::describeFile(fd, info), 0);
    EXPECT_TRUE(info.regular);
    EXPECT_FALSE(info.directory);
    EXPECT_EQ(info.size, 5u);
    const int again = stx::openForReading(dir.path("five"));
    ASSERT_GE(again, 0);
    stx::FileInfo sameFile;
    ASSERT_EQ(stx::describeFile(again, sameFile), 0);
    EXPECT_EQ(sameFile.device, info.device);
    EXPECT_EQ(sameFile.index, info.index) << "two descriptors of one file must show the same file";
    uint8_t buffer[8];
    stx::FdSource source(fd);
    EXPECT_EQ(source.remainingHint(), std::optional<uint64_t>(5));
    EXPECT_EQ(stx::readFull(source, buffer, sizeof buffer), 5u);
    EXPECT_EQ(source.remainingHint(), std::optional<uint64_t>(0));
    EXPECT_EQ(stx::closeFile(fd), 0);
    EXPECT_EQ(stx::closeFile(again), 0);

    const int none = stx::openForReading(dir.path("missing"));
    const int err = stx::lastSystemError();
    EXPECT_LT(none, 0);
#ifdef _WIN32
    EXPECT_EQ(err, ERROR_FILE_NOT_FOUND);
    // The system's own text (its wording differs between Windows and Wine),
    // without the line break FormatMessageW ends it with.
    const std::string text = stx::systemErrorText(err);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, "Error 2") << "no text from the system";
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_EQ(stx::openForReading(dir.path("folder")), -1) << "a folder is no file to read";
    // A device opens, and shows as no regular file.
    const int device = stx::openForReading("NUL");
    ASSERT_GE(device, 0);
    ASSERT_EQ(stx::describeFile(device, info), 0);
    EXPECT_FALSE(info.regular);
    stx::closeFile(device);
#else
    EXPECT_EQ(err, ENOENT);
    EXPECT_EQ(stx::systemErrorText(err), "No such file or directory");
    const int folder = stx::openForReading(dir.path("folder"));
    ASSERT_GE(folder, 0);
    ASSERT_EQ(stx::describeFile(folder, info), 0);
    EXPECT_TRUE(info.directory);
    EXPECT_FALSE(info.regular);
    stx::closeFile(folder);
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
        stx::FdSink(fds[1]).write(data.data(), data.size());
        stx::closeFile(fds[1]);
    });
    Bytes got(data.size() + 10);
    stx::FdSource source(fds[0]);
    const size_t n = stx::readFull(source, got.data(), got.size());
    writer.join();
    got.resize(n);
    EXPECT_TRUE(got == data);
    EXPECT_EQ(source.read(got.data(), 1), 0u) << "the end stays the end";
    EXPECT_EQ(source.remainingHint(), std::nullopt);
    stx::closeFile(fds[0]);
}

} // namespace
