// Vorlet — the file handling under secure text files on POSIX systems.
// SPDX-License-Identifier: MIT
#include "stx/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "stx/fileio_internal.h"
#include "stx/stxbase.h"

namespace vorlet::stx {

namespace {

// How many symbolic links are followed before giving up, as the kernel does.
constexpr int MAX_LINKS = 40;
// A file being written is flushed to the disk in the background whenever
// this much more has been written.
constexpr uint64_t FLUSH_AHEAD = 8 * 1024 * 1024;

void waitFor(int fd, short events)
{
    pollfd p{fd, events, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

std::string directoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The file a path finally names, following symbolic links (also dangling
// ones, whose target is then created). A link is followed only where the
// system would follow it in a shared folder: the links are resolved here,
// so the system's own protection never sees them. Returns 0 with exists and
// st set, or a system error number or kLinkNotFollowedError.
int resolveTarget(const std::string& path, std::string& target, bool& exists, struct stat& st)
{
    target = path;
    for (int i = 0; i < MAX_LINKS; ++i) {
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return errno;
            exists = false;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return 0;
        }
        struct stat folder { };
        if (::stat(directoryOf(target).c_str(), &folder) != 0)
            return errno;
        if (!detail::linkMayBeFollowed(folder.st_mode, folder.st_uid, st.st_uid, ::geteuid()))
            return kLinkNotFollowedError;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            return errno;
        link.resize(static_cast<size_t>(n));
        target = (!link.empty() && link[0] == '/') ? link : directoryOf(target) + "/" + link;
    }
    return ELOOP;
}

// The permission bits a newly created file gets: 0666 less the process's
// umask, read without changing it (umask() would, for every thread).
mode_t newFileMode()
{
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

} // namespace

unsigned detail::processId()
{
    return static_cast<unsigned>(::getpid());
}

namespace {

size_t nameLimitOf(long limit)
{
    return limit > 0 ? static_cast<size_t>(limit) : 255;
}

} // namespace

size_t detail::nameLimit(const std::string& folder)
{
    return nameLimitOf(::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX));
}

std::vector<std::string> detail::removeLeftovers(const std::string& target)
{
    std::vector<std::string> removed;
    const size_t folderLength = folderPartLength(target);
    const std::string targetName = target.substr(folderLength);
    DIR* folder = ::opendir(directoryOf(target).c_str());
    if (!folder)
        return removed;
    const int folderFd = ::dirfd(folder);
    const size_t limit = nameLimitOf(::fpathconf(folderFd, _PC_NAME_MAX));
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (!isTemporaryNameOf(name, targetName, limit))
            continue;
        // Not a link, not a FIFO that would block the open, not a file of
        // another user, not one that was ever readable by others, and not
        // the file of a writer that is still at work (its lock).
        const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st { };
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07177) == 0 &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(folderFd, name.c_str(), 0) == 0)
            removed.push_back(target.substr(0, folderLength) + name);
        ::close(fd);
    }
    ::closedir(folder);
    return removed;
}

int describeFile(int fd, FileInfo& info)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        return errno;
    info = FileInfo{};
    info.regular = S_ISREG(st.st_mode);
    info.directory = S_ISDIR(st.st_mode);
    info.size = info.regular && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    info.device = static_cast<uint64_t>(st.st_dev);
    info.index = static_cast<uint64_t>(st.st_ino);
    info.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return 0;
}

int lastSystemError()
{
    return errno;
}

std::string systemErrorText(int systemError)
{
    if (const char* own = detail::ownErrorText(systemError))
        return own;
    return std::strerror(systemError);
}

int closeFile(int fd)
{
    // Linux releases the descriptor even when close() fails: never retried.
    return ::close(fd) == 0 ? 0 : errno;
}

int ioErrorCode(int systemError)
{
    switch (systemError) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case kLinkNotFollowedError:
    case kNotOwnedError:
    case kStreamNotOwnedError:
    case kOnlyInPlaceError:
        return 5;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 101;
    default:
        return 1000 + systemError;
    }
}

size_t FdSource::read(uint8_t* buffer, size_t max)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, max);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A descriptor someone else made non-blocking (a shared pipe).
            waitFor(m_fd, POLLIN);
            continue;
        }
        throwIoError(errno);
    }
}

std::optional<uint64_t> FdSource::remainingHint() const
{
    struct stat st { };
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const off_t offset = ::lseek(m_fd, 0, SEEK_CUR);
    if (offset < 0 || offset > st.st_size)
        return std::nullopt;
    return static_cast<uint64_t>(st.st_size - offset);
}

void FdSink::write(const uint8_t* data, size_t size)
{
    while (size > 0) {
        if (const int fault = detail::writeFault(size))
            throwIoError(fault);
        const ssize_t n = ::write(m_fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
        } else if (n == 0) {
            throwIoError(ENOSPC);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitFor(m_fd, POLLOUT);
        } else if (errno != EINTR) {
            throwIoError(errno);
        }
    }
}

int openForReading(const std::string& path)
{
    // O_NONBLOCK only for the open itself: opening a FIFO that no one writes
    // to would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

int openForReadingAndWait(const std::string& path)
{
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

// Flushes a file's data to the disk whenever asked, on a thread of its own,
// and keeps the first error: the system reports a failed write-back only
// once, so the final flush might not see it again.
class AtomicFile::Flusher {
public:
    explicit Flusher(int fd) : m_fd(fd), m_thread([this] { run(); }) { }
    ~Flusher() { finish(); }
    Flusher(const Flusher&) = delete;
    Flusher& operator=(const Flusher&) = delete;

    void request()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requested = true;
        }
        m_wake.notify_one();
    }

    /**
     * Ends the thread, after the flush under way if there is one, and
     * returns the first error: read after the join, so that a flush failing
     * while the file is being committed is not missed.
     */
    int finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return m_error;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_requested || m_stop; });
            if (m_stop)
                return;
            m_requested = false;
            lock.unlock();
            int err = detail::syncFault();
            if (err == 0 && ::fdatasync(m_fd) != 0)
                err = errno;
            lock.lock();
            if (err != 0 && m_error == 0)
                m_error = err;
        }
    }

    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_stop = false;
    int m_error = 0;
    std::thread m_thread; // last: starts once everything above is set
};

// Ends the background flushing; its first error, if any, fails the file.
void AtomicFile::stopFlusher()
{
    if (!m_flusher)
        return;
    const int err = m_flusher->finish();
    m_flusher.reset();
    if (err != 0)
        throwIoError(err);
}

AtomicFile::AtomicFile() = default;

AtomicFile::~AtomicFile()
{
    discard();
}

int AtomicFile::open(const std::string& path, bool allowStream, NewFile newFile, InPlace inPlace)
{
    discard();
    m_removedLeftovers.clear();
    m_modeChange.reset();
    m_newFile = newFile;
    if (path.empty())
        return ENOENT;
    if (path.back() == '/')
        return EISDIR;
    struct stat targetStat { };
    if (const int err = resolveTarget(path, m_target, m_targetExists, targetStat))
        return err;
    m_targetMode = static_cast<uint32_t>(targetStat.st_mode);
    m_targetOwner = static_cast<uint32_t>(targetStat.st_uid);
    m_targetGroup = static_cast<uint32_t>(targetStat.st_gid);

    if (m_targetExists) {
        if (S_ISDIR(targetStat.st_mode))
            return EISDIR;
        if (!S_ISREG(targetStat.st_mode)) {
            if (!allowStream)
                return EINVAL;
            return openStream(targetStat);
        }
        // A file that may not be written is not replaced behind its back.
        if (::access(m_target.c_str(), W_OK) != 0)
            return errno;
    }

    // What earlier writes to this target left when they were killed goes
    // now: it may be a decrypted text.
    m_removedLeftovers = detail::removeLeftovers(m_target);

    int err = 0;
    const size_t nameLimit = detail::nameLimit(directoryOf(m_target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_tempPath = detail::temporarySibling(m_target, nameLimit);
        // Only the owner may read it while it is written: it may hold a
        // decrypted text. commit() gives it its final permission bits.
        m_fd = ::open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (m_fd >= 0) {
            // Held while this writer lives, so that no other one takes the
            // file for a leftover; the system lets go of it when the
            // process ends, however it ends.
            ::flock(m_fd, LOCK_EX | LOCK_NB);
            m_mode = Mode::Replace;
            m_written = 0;
            m_flushRequested = 0;
            return 0;
        }
        err = errno;
        if (err != EEXIST)
            break;
    }
    m_tempPath.clear();
    if ((err == EACCES || err == EPERM) && m_targetExists)
        return openInPlace(targetStat, inPlace);
    return err;
}

// Opens an existing FIFO, device or socket to be written as it is. Not
// blocking on the open: a FIFO without a reader fails (ENXIO) instead of
// waiting. In a shared folder only one of the user's or of the folder's
// owner's, judged by the descriptor itself, so that nothing put in place of
// the name in between is written to; refused before the open too, where the
// name shows it already, so that such a FIFO's reader does not even see a
// writer come.
int AtomicFile::openStream(const struct stat& named)
{
    struct stat folder { };
    if (::stat(directoryOf(m_target).c_str(), &folder) != 0)
        return errno;
    const auto allowed = [&](const struct stat& file) {
        return detail::streamMayBeWritten(folder.st_mode, folder.st_uid, file.st_mode, file.st_uid, ::geteuid());
    };
    if (!allowed(named))
        return kStreamNotOwnedError;
    const int fd = ::open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    struct stat opened { };
    int err = ::fstat(fd, &opened) != 0 ? errno : 0;
    if (err == 0 && (S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode)))
        err = EAGAIN; // no longer the file looked at: a regular file is never written as a stream
    else if (err == 0 && !allowed(opened))
        err = kStreamNotOwnedError;
    if (err != 0) {
        ::close(fd);
        return err;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_mode = Mode::Stream;
    return 0;
}

// The folder takes no new file, but the file itself may be written: only
// when the caller allows it, and only the user's own file, never one that
// another user left there writable (or linked to a file of theirs).
int AtomicFile::openInPlace(const struct stat& targetStat, InPlace inPlace)
{
    if (targetStat.st_uid != ::geteuid())
        return kNotOwnedError;
    if (inPlace != InPlace::Allowed)
        return kOnlyInPlaceError;
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (m_fd < 0)
        return errno;
    // The name may have been given to another file since it was looked at.
    struct stat opened { };
    if (::fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
        ::close(m_fd);
        m_fd = -1;
        return kNotOwnedError;
    }
    // Plaintext goes into a file that only its owner may read, before its
    // first byte.
    const auto mode = static_cast<uint32_t>(opened.st_mode & 07777);
    if (m_newFile == NewFile::OwnerOnly && (mode & ~static_cast<uint32_t>(S_IRUSR | S_IWUSR)) != 0) {
        const uint32_t narrowed = mode & (S_IRUSR | S_IWUSR);
        if (::fchmod(m_fd, narrowed) != 0) {
            const int err = errno;
            ::close(m_fd);
            m_fd = -1;
            return err;
        }
        m_modeChange = ModeChange{mode, narrowed};
    }
    m_mode = Mode::InPlace;
    m_written = 0;
    m_flushRequested = 0;
    return 0;
}

void AtomicFile::write(const uint8_t* data, size_t size)
{
    if (m_mode == Mode::Closed)
        throwIoError(EBADF);
    FdSink(m_fd).write(data, size);
    m_written += size;
    // Have what has come so far written to the disk now, on a thread of its
    // own, rather than all of it at the final flush: a large file then
    // reaches stable storage while the rest is still being made, and the
    // final flush has little left to do.
    if (m_mode != Mode::Stream && m_written - m_flushRequested >= FLUSH_AHEAD) {
        if (!m_flusher) {
            try {
                m_flusher = std::make_unique<Flusher>(m_fd);
            } catch (const std::system_error&) {
                // No thread to be had: everything is flushed at the end.
            }
        }
        if (m_flusher)
            m_flusher->request();
        m_flushRequested = m_written;
    }
}

namespace {

// Reads the file at path back, as any reader of it would get it, and hands
// it to verify.
void readBackFile(const std::string& path, const AtomicFile::Verifier& verify)
{
    const int fd = openForReading(path);
    if (fd < 0)
        throwIoError(errno);
    try {
        verify(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

} // namespace

void AtomicFile::commit(const Verifier& verify)
{
    try {
        switch (m_mode) {
        case Mode::Closed:
            throwIoError(EBADF);
        case Mode::Stream:
            break;
        case Mode::InPlace:
            stopFlusher();
            if (::ftruncate(m_fd, static_cast<off_t>(m_written)) != 0 || ::fsync(m_fd) != 0)
                throwIoError(errno);
            detail::runWrittenHook(m_target, m_fd);
            if (verify)
                readBackFile(m_target, verify);
            break;
        case Mode::Replace:
            stopFlusher();
            if (::fsync(m_fd) != 0)
                throwIoError(errno);
            detail::runWrittenHook(m_tempPath, m_fd);
            if (verify)
                readBackFile(m_tempPath, verify);
            if (m_targetExists) {
                const uint32_t mode = replacementMode();
                if (::fchmod(m_fd, mode) != 0)
                    throwIoError(errno);
                const uint32_t old = m_targetMode & 07777;
                if (m_newFile == NewFile::OwnerOnly && mode != old)
                    m_modeChange = ModeChange{old, mode};
            } else if (m_newFile == NewFile::Usual && ::fchmod(m_fd, newFileMode()) != 0) {
                throwIoError(errno);
            }
            break;
        }
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            throwIoError(errno);
        if (m_mode == Mode::Replace) {
            if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
                throwIoError(errno);
            m_tempPath.clear();
            // The rename itself is on stable storage once the folder is.
            const int dir = ::open(directoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
        }
        m_mode = Mode::Closed;
    } catch (...) {
        discard();
        throw;
    }
}

// Gives the new file the old one's owner and group where it can, and returns
// the old one's permission bits less what would widen who may use it: with
// another owner no set-id bits, with another group no set-id bits and no
// bits for the group. Plaintext is for the file's owner alone: the old bits
// as far as an owner-only file has them.
uint32_t AtomicFile::replacementMode()
{
    struct stat now { };
    if (::fstat(m_fd, &now) != 0)
        throwIoError(errno);
    if (now.st_uid != m_targetOwner || now.st_gid != m_targetGroup) {
        // Owner first: a change of owner may clear set-id bits. Where the
        // owner may not be given away, a group the user is in may.
        if (::fchown(m_fd, m_targetOwner, m_targetGroup) != 0) {
            [[maybe_unused]] const int ignored = ::fchown(m_fd, static_cast<uid_t>(-1), m_targetGroup);
        }
        if (::fstat(m_fd, &now) != 0)
            throwIoError(errno);
    }
    uint32_t mode = m_targetMode & 07777;
    if (now.st_uid != m_targetOwner || now.st_gid != m_targetGroup)
        mode &= ~static_cast<uint32_t>(S_ISUID | S_ISGID);
    if (now.st_gid != m_targetGroup)
        mode &= ~static_cast<uint32_t>(S_IRWXG);
    if (m_newFile == NewFile::OwnerOnly)
        mode &= S_IRUSR | S_IWUSR;
    return mode;
}

void AtomicFile::discard()
{
    m_flusher.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_mode == Mode::Replace && !m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    m_mode = Mode::Closed;
}

bool AtomicFile::sameFileAs(const FileInfo& other) const
{
    if (m_fd < 0 || m_mode == Mode::Replace)
        return false;
    FileInfo info;
    return describeFile(m_fd, info) == 0 && info.device == other.device && info.index == other.index;
}

bool AtomicFile::sameFileAs(const struct stat& other) const
{
    if (m_fd < 0 || m_mode == Mode::Replace)
        return false;
    struct stat st { };
    return ::fstat(m_fd, &st) == 0 && st.st_dev == other.st_dev && st.st_ino == other.st_ino;
}

} // namespace vorlet::stx
