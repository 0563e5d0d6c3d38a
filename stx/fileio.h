// Vorlet — the file handling under secure text files: byte sources and
// sinks over descriptors and memory, opening for reading without blocking,
// and the replace-on-success writer that never destroys the previous file.
// The same interface on POSIX systems and on Windows: descriptors are ints
// (C runtime descriptors over Win32 handles on Windows), paths are UTF-8,
// and system error numbers are errno values or GetLastError() codes.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
struct stat;
#endif

namespace vorlet::stx {

/**
 * The writer's own reasons to refuse a target, beside the system's error
 * numbers (negative, so they never meet one); systemErrorText() words them,
 * and they are I/O error 5 (access denied).
 */
/** A symbolic link in a shared folder (sticky, writable by everyone) that belongs neither to the user nor to the
 * folder's owner. */
inline constexpr int kLinkNotFollowedError = -1001;
/** A file that could only be written in place (its folder takes no new file), but belongs to another user. */
inline constexpr int kNotOwnedError = -1002;
/** A FIFO, device or socket in a shared folder that belongs neither to the user nor to the folder's owner. */
inline constexpr int kStreamNotOwnedError = -1003;
/** A file that could only be written in place (its folder takes no new file), where the caller did not allow that. */
inline constexpr int kOnlyInPlaceError = -1004;

/**
 * The I/O error code of a system error number. POSIX: 2 (no such file), 3
 * (bad path), 4 (too many open files), 5 (access denied), 101 (disk full or
 * file too large); every other error number e gives 1000 + e. Windows: the
 * system's own codes, 2, 3, 4 and 5 as they are, both disk-full codes 101,
 * every other code itself. A code without a text of its own reads
 * "I/O error <code>".
 */
int ioErrorCode(int systemError);

/** What describeFile() tells about an open file. */
struct FileInfo {
    bool regular = false; // a file on a disk (not a folder, device or pipe)
    bool directory = false;
    uint64_t size = 0;    // of a regular file
    int64_t modified = 0; // the last write, in the system's own units (to compare, not to show)
    uint64_t device = 0;  // with index: the same file whatever its name
    uint64_t index = 0;
};

/** Describes the file open on fd. Returns 0, or a system error number. */
int describeFile(int fd, FileInfo& info);

/** The error number of the last failed system call of this thread: errno, or GetLastError() on Windows. */
int lastSystemError();

/** The system's text for an error number: strerror(), or FormatMessageW() as UTF-8 without its line break. */
std::string systemErrorText(int systemError);

/** Closes a descriptor. Returns 0, or a system error number. */
int closeFile(int fd);

/** Throws the IoError of a system error number. */
[[noreturn]] void throwIoError(int systemError);

/** Where bytes come from. */
class ByteSource {
public:
    virtual ~ByteSource() = default;
    /** Reads up to max bytes; returns 0 only at the end. Throws IoError. */
    virtual size_t read(uint8_t* buffer, size_t max) = 0;
    /** How many bytes are left, where that is known (to size buffers); may be wrong. */
    virtual std::optional<uint64_t> remainingHint() const { return std::nullopt; }
};

/** Where bytes go. */
class ByteSink {
public:
    virtual ~ByteSink() = default;
    /** Writes all size bytes or throws IoError. */
    virtual void write(const uint8_t* data, size_t size) = 0;
};

/** Reads until max bytes have come or the source ends; returns the count. */
size_t readFull(ByteSource& source, uint8_t* buffer, size_t max);

/** A source over bytes in memory, which must outlive it. */
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) { }
    size_t read(uint8_t* buffer, size_t max) override;
    std::optional<uint64_t> remainingHint() const override { return m_bytes.size(); }

private:
    std::string_view m_bytes;
};

/** A source over an open descriptor, which it does not close. */
class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) : m_fd(fd) { }
    size_t read(uint8_t* buffer, size_t max) override;
    /** For a regular file, its size less the current offset. */
    std::optional<uint64_t> remainingHint() const override;

private:
    int m_fd;
};

/** A sink over an open descriptor, which it does not close. */
class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : m_fd(fd) { }
    void write(const uint8_t* data, size_t size) override;

private:
    int m_fd;
};

/**
 * Opens the file at the UTF-8 path for reading only, shared with others for
 * reading and writing. A FIFO without a writer does not block the open (its
 * reads then end at once), and the descriptor is blocking afterwards. A
 * read-only file opens. Returns the descriptor, or -1 with lastSystemError()
 * set.
 */
int openForReading(const std::string& utf8Path);

/**
 * Opens the file at the UTF-8 path for reading as any reader would: the same
 * as openForReading(), except that opening a FIFO waits for its writer (on
 * Windows, a busy pipe for its turn), so that its bytes are read as a stream
 * rather than its end at once. Returns the descriptor, or -1 with
 * lastSystemError() set.
 */
int openForReadingAndWait(const std::string& utf8Path);

/**
 * Writes a file so that it appears whole or not at all.
 *
 * The bytes go to a new file beside the target (same folder, so the final
 * rename stays on one file system); commit() flushes it to stable storage,
 * gives it the old file's permission bits (and owner, where allowed) and
 * puts it in place of the old file in one rename (a large file is flushed
 * in the background as it is written, so little is left for the end). On
 * Windows the old file is replaced with ReplaceFileW, which keeps its
 * attributes and security, or a new file is moved into place.
 * Until then, and after any failure, the old file is exactly as it was, and
 * a discarded temporary file is removed. Temporary files that earlier writes
 * to the same target left behind when they were killed are removed first
 * (see removedLeftovers()).
 * A target that may not be written (read-only, or locked by another
 * program on Windows) is refused with the system's error.
 *
 * POSIX: a symbolic link is followed, and the file it names is replaced,
 * only where the system itself would follow it when it protects shared
 * folders: in a sticky folder that everyone may write to, only a link of the
 * user or of the folder's owner (else kLinkNotFollowedError). A new file gets
 * the usual permission bits (0666 less the umask), or only the owner's with
 * NewFile::OwnerOnly; a replaced file keeps its permission bits, owner and
 * group where allowed, and where its owner or group cannot be kept, the bits
 * that would let others in than before are dropped (set-id bits, and the
 * group's bits for a different group); with NewFile::OwnerOnly, a replaced
 * file keeps at most its owner's read and write bits (modeChange() tells).
 * Where the folder allows no new file, the target can only be written in
 * place (and cut to the new length at commit), and a failure then leaves it
 * damaged: that is done only when the caller allows it (InPlace::Allowed,
 * else kOnlyInPlaceError), and only to a target that may be written and is
 * the user's own (another user's: kNotOwnedError).
 * A target that exists but is no regular file (a device, a FIFO) is written
 * as a stream when the caller allows it, and refused otherwise; in a shared
 * folder, only one of the user or of the folder's owner
 * (kStreamNotOwnedError), by the rule of links.
 *
 * Windows: every temporary file, and so a new file with NewFile::OwnerOnly,
 * is created with a security descriptor of its own that lets the user alone
 * in (and the system and administrators, as the user's private folders do),
 * not the folder's. A new file written as usual takes the folder's
 * inherited permissions before it is put in place; a replaced one takes the
 * old file's, except with NewFile::OwnerOnly, where it stays the user's
 * alone.
 */
class AtomicFile final : public ByteSink {
public:
    enum class Mode { Closed, Replace, InPlace, Stream };
    /**
     * Who may read the file: as usual, or its owner only (for plaintext): a
     * new file then is the owner's alone, and a replaced one keeps no more
     * than its owner's read and write bits.
     */
    enum class NewFile { Usual, OwnerOnly };
    /** Whether a target whose folder takes no new file may be written in place, at the risk of damage. */
    enum class InPlace { Refused, Allowed };
    /** Permission bits (POSIX) that a replaced file had, and those it has now. */
    struct ModeChange {
        uint32_t from = 0;
        uint32_t to = 0;
    };

    AtomicFile();
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /**
     * Prepares writing to path. Returns 0, or the system error number why
     * the file cannot be created (the target's folder is missing, the target
     * is a folder or may not be written, ...); then nothing was created.
     */
    int open(const std::string& path, bool allowStream, NewFile newFile = NewFile::Usual,
             InPlace inPlace = InPlace::Refused);

    void write(const uint8_t* data, size_t size) override;
    /**
     * Reads a complete new file back before it takes the target's place: gets
     * a descriptor open for reading at the new file's start, and throws to
     * refuse the file.
     */
    using Verifier = std::function<void(int fd)>;
    /**
     * Completes the file. With verify (in Replace and InPlace modes; a stream
     * cannot be read back), the file, once on stable storage, is read back
     * from the disk and given to verify before it replaces the old one; what
     * verify throws fails the commit. Throws IoError, or what verify threw;
     * the old file is then untouched (in Replace mode).
     */
    void commit(const Verifier& verify = {});
    /** Abandons the new file and removes it; the old file stays as it was. */
    void discard();

    Mode mode() const { return m_mode; }
    /** Whether the file written in place or as a stream is that one (to refuse writing the file being read). */
    bool sameFileAs(const FileInfo& other) const;
#ifndef _WIN32
    /** The same by device and inode; kept until every caller describes files with FileInfo. */
    bool sameFileAs(const struct stat& other) const;
#endif
    /** The temporary file's path while in Replace mode (for removal from a signal handler). */
    const std::string& temporaryPath() const
    {
        return m_tempPath;
    }
    /** The leftovers of interrupted writes to the same target that the last open() removed. */
    const std::vector<std::string>& removedLeftovers() const
    {
        return m_removedLeftovers;
    }
    /**
     * POSIX: the permission bits that NewFile::OwnerOnly took from the target,
     * once the file is committed (or opened, in place); none when they
     * stayed.
     */
    const std::optional<ModeChange>& modeChange() const
    {
        return m_modeChange;
    }

private:
    Mode m_mode = Mode::Closed;
    int m_fd = -1;
    std::string m_target;
    std::string m_tempPath;
    std::vector<std::string> m_removedLeftovers;
    std::optional<ModeChange> m_modeChange;
    NewFile m_newFile = NewFile::Usual;
    bool m_targetExists = false;
    // The old file's permission bits and owner (POSIX) or attributes
    // (Windows), given to the new file.
    uint32_t m_targetMode = 0;
    uint32_t m_targetOwner = 0;
    uint32_t m_targetGroup = 0;
    uint64_t m_written = 0;
    uint64_t m_flushRequested = 0;
    class Flusher;
    std::unique_ptr<Flusher> m_flusher;

    void stopFlusher();
#ifndef _WIN32
    int openStream(const struct stat& named);
    int openInPlace(const struct stat& targetStat, InPlace inPlace);
    uint32_t replacementMode();
#endif
};

} // namespace vorlet::stx
