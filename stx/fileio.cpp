// Vorlet — the file handling under secure text files: the parts every
// platform shares. The system calls are in fileio_posix.cpp and
// fileio_win32.cpp.
// SPDX-License-Identifier: MIT
#include "stx/fileio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "stx/fileio_internal.h"
#include "stx/stxbase.h"

namespace vorlet::stx {

namespace {

// What a temporary name holds beside the target's name, at its longest:
// "." before it, then ".vorlet-", 22 digits and ".tmp".
constexpr std::string_view TAG = ".vorlet-";
constexpr std::string_view SUFFIX = ".tmp";
constexpr size_t MAX_DIGITS = 22;
constexpr size_t TEMP_NAME_EXTRA = 1 + TAG.size() + MAX_DIGITS + SUFFIX.size();

std::atomic<detail::WriteFault> g_writeFault{nullptr};
std::atomic<detail::SyncFault> g_syncFault{nullptr};
std::atomic<detail::WrittenHook> g_writtenHook{nullptr};

} // namespace

namespace detail {

size_t folderPartLength(const std::string& path)
{
#ifdef _WIN32
    // Both slashes separate; "C:name" is a name in drive C's current folder.
    const auto separator = path.find_last_of("/\\");
    if (separator == std::string::npos)
        return path.size() >= 2 && path[1] == ':' ? 2 : 0;
#else
    const auto separator = path.find_last_of('/');
    if (separator == std::string::npos)
        return 0;
#endif
    return separator + 1;
}

void setWriteFault(WriteFault fault)
{
    g_writeFault.store(fault);
}

int writeFault(size_t size)
{
    const WriteFault fault = g_writeFault.load(std::memory_order_relaxed);
    return fault ? fault(size) : 0;
}

void setSyncFault(SyncFault fault)
{
    g_syncFault.store(fault);
}

int syncFault()
{
    const SyncFault fault = g_syncFault.load(std::memory_order_relaxed);
    return fault ? fault() : 0;
}

void setWrittenHook(WrittenHook hook)
{
    g_writtenHook.store(hook);
}

void runWrittenHook(const std::string& path, int fd)
{
    if (const WrittenHook hook = g_writtenHook.load())
        hook(path, fd);
}

namespace {

// The start of every temporary name for a target of this name: "." and the
// name, cut so that the whole temporary name fits in nameLimit bytes, and
// the program's tag.
std::string temporaryPrefix(std::string name, size_t nameLimit)
{
    const size_t keep = nameLimit > TEMP_NAME_EXTRA ? nameLimit - TEMP_NAME_EXTRA : 0;
    if (name.size() > keep) {
        // Cut between characters, not inside one: the name stays UTF-8.
        size_t cut = keep;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return "." + name + std::string(TAG);
}

} // namespace

std::string temporarySibling(const std::string& target, size_t nameLimit)
{
    static std::atomic<unsigned> counter{0};
    const size_t folder = folderPartLength(target);
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%x%llx%x.tmp", processId(), ticks & 0xFFFFFFull, counter.fetch_add(1));
    return target.substr(0, folder) + temporaryPrefix(target.substr(folder), nameLimit) + suffix;
}

bool isTemporaryNameOf(const std::string& name, const std::string& targetName, size_t nameLimit)
{
    // The digits: the process id, the clock's low 24 bits and a counter,
    // each in hexadecimal without leading zeros, so 1 to 8, 6 and 8 digits.
    const std::string prefix = temporaryPrefix(targetName, nameLimit);
    if (name.size() < prefix.size() + 3 + SUFFIX.size() || name.size() > prefix.size() + MAX_DIGITS + SUFFIX.size() ||
        name.compare(0, prefix.size(), prefix) != 0 || !name.ends_with(SUFFIX))
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       name.end() - static_cast<std::ptrdiff_t>(SUFFIX.size()),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace {

// The rule of shared folders: in a folder that is sticky and writable by
// everyone, only what belongs to the user or to the folder's owner.
bool sharedFolderAllows(uint32_t folderMode, uint32_t folderOwner, uint32_t owner, uint32_t user)
{
    constexpr uint32_t STICKY = 01000, WRITABLE_BY_OTHERS = 0002;
    if ((folderMode & (STICKY | WRITABLE_BY_OTHERS)) != (STICKY | WRITABLE_BY_OTHERS))
        return true;
    return owner == user || owner == folderOwner;
}

} // namespace

bool linkMayBeFollowed(uint32_t folderMode, uint32_t folderOwner, uint32_t linkOwner, uint32_t user)
{
    return sharedFolderAllows(folderMode, folderOwner, linkOwner, user);
}

bool streamMayBeWritten(uint32_t folderMode, uint32_t folderOwner, uint32_t fileMode, uint32_t fileOwner, uint32_t user)
{
    constexpr uint32_t TYPE = 0170000, REGULAR = 0100000, FOLDER = 0040000;
    const uint32_t type = fileMode & TYPE;
    if (type == REGULAR || type == FOLDER)
        return true;
    return sharedFolderAllows(folderMode, folderOwner, fileOwner, user);
}

const char* ownErrorText(int error)
{
    switch (error) {
    case kLinkNotFollowedError:
        return "it is a symbolic link in a shared folder (sticky and writable by everyone) that belongs neither to "
               "you nor to the folder's owner, and such a link is not followed";
    case kNotOwnedError:
        return "its folder takes no new file, and the file belongs to another user, so it is not written in place";
    case kStreamNotOwnedError:
        return "it is a FIFO, device or socket in a shared folder (sticky and writable by everyone) that belongs "
               "neither to you nor to the folder's owner, and such a file is not written to";
    case kOnlyInPlaceError:
        return "its folder takes no new file, so it could only be written in place, and an interrupted write "
               "would leave it damaged";
    default:
        return nullptr;
    }
}

} // namespace detail

void throwIoError(int systemError)
{
    throw IoError(ioErrorCode(systemError), systemError);
}

size_t readFull(ByteSource& source, uint8_t* buffer, size_t max)
{
    size_t total = 0;
    while (total < max) {
        const size_t n = source.read(buffer + total, max - total);
        if (n == 0)
            break;
        total += n;
    }
    return total;
}

size_t MemorySource::read(uint8_t* buffer, size_t max)
{
    const size_t n = std::min(max, m_bytes.size());
    if (n == 0)
        return 0; // an empty view may have no data pointer at all
    std::memcpy(buffer, m_bytes.data(), n);
    m_bytes.remove_prefix(n);
    return n;
}

} // namespace vorlet::stx
