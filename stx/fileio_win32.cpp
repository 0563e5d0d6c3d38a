// Vorlet — the file handling under secure text files on Windows: Win32
// handles from CreateFileW behind C runtime descriptors, UTF-8 paths turned
// into UTF-16 (never the ANSI code page), and the system's own error codes.
// SPDX-License-Identifier: MIT
#include "stx/fileio.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "stx/fileio_internal.h"
#include "stx/stxbase.h"
#include "stx/utf16.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <aclapi.h>

namespace vorlet::stx {

namespace {

// The most one ReadFile or WriteFile is asked to move: its count is 32 bits.
constexpr size_t MAX_TRANSFER = 1u << 30;

// The UTF-16 form of a UTF-8 path; false when the path is empty, holds a
// zero (it would name a shorter path) or is no UTF-8.
bool widePath(const std::string& path, std::wstring& wide)
{
    wide.clear();
    if (path.empty() || path.find('\0') != std::string::npos || path.size() > 0x7FFFFFFF)
        return false;
    return appendUtf16(path, wide, IllFormed::Refuse);
}

// The error a path that cannot be a file name gives.
int badPathError(const std::string& path)
{
    return path.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME;
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// What the process's token tells of its user (TokenUser) or of the owner it
// gives new objects (TokenOwner); empty when it cannot be read.
std::vector<unsigned char> tokenInformation(TOKEN_INFORMATION_CLASS kind)
{
    std::vector<unsigned char> data;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return data;
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    data.resize(size);
    if (size == 0 || !::GetTokenInformation(token, kind, data.data(), size, &size))
        data.clear();
    ::CloseHandle(token);
    return data;
}

// Whether sid is the user's: the token's user, or the owner the token gives
// what the user creates (the Administrators group, for an elevated one).
bool isUsersSid(PSID sid)
{
    const auto user = tokenInformation(TokenUser);
    if (!user.empty() && ::EqualSid(sid, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid))
        return true;
    const auto owner = tokenInformation(TokenOwner);
    return !owner.empty() && ::EqualSid(sid, reinterpret_cast<const TOKEN_OWNER*>(owner.data())->Owner);
}

// The security of a file for its user alone: a protected DACL (nothing
// inherited from the folder) that grants everything to the user, to the
// system and to the Administrators group, and to no one else, as the
// user's own private folders do. attributes() is null when it cannot be
// made, with the last error set.
class OwnerOnlySecurity {
public:
    OwnerOnlySecurity()
    {
        const auto user = tokenInformation(TokenUser);
        if (user.empty())
            return;
        m_user = user;
        DWORD systemSize = sizeof m_system, adminsSize = sizeof m_admins;
        if (!::CreateWellKnownSid(WinLocalSystemSid, nullptr, m_system, &systemSize) ||
            !::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, m_admins, &adminsSize))
            return;
        const PSID sids[] = {reinterpret_cast<const TOKEN_USER*>(m_user.data())->User.Sid, m_system, m_admins};
        DWORD aclSize = sizeof(ACL);
        for (const PSID sid : sids)
            aclSize += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + ::GetLengthSid(sid);
        m_acl.resize(aclSize);
        const auto acl = reinterpret_cast<ACL*>(m_acl.data());
        if (!::InitializeAcl(acl, aclSize, ACL_REVISION))
            return;
        for (const PSID sid : sids) {
            if (!::AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid))
                return;
        }
        if (!::InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
            !::SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE) ||
            !::SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
            return;
        m_attributes.nLength = sizeof m_attributes;
        m_attributes.lpSecurityDescriptor = &m_descriptor;
        m_attributes.bInheritHandle = FALSE;
        m_ready = true;
    }
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return m_ready ? &m_attributes : nullptr; }

private:
    std::vector<unsigned char> m_user;
    alignas(void*) unsigned char m_system[SECURITY_MAX_SID_SIZE];
    alignas(void*) unsigned char m_admins[SECURITY_MAX_SID_SIZE];
    std::vector<unsigned char> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
    bool m_ready = false;
};

// Gives the file at path the permissions its folder hands down, as any new
// file there gets, in place of a DACL of its own: an empty DACL that is no
// longer protected takes the folder's inherited entries.
void inheritFolderSecurity(std::wstring& path)
{
    ACL empty{};
    if (::InitializeAcl(&empty, sizeof empty, ACL_REVISION))
        ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                &empty, nullptr);
}

// A C runtime descriptor that owns handle, or -1 (the handle then closed)
// with the last error set.
int descriptorFor(HANDLE handle, int flags)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        ::SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    }
    return fd;
}

} // namespace

unsigned detail::processId()
{
    return static_cast<unsigned>(::GetCurrentProcessId());
}

size_t detail::nameLimit(const std::string& folder)
{
    // The file system the folder is on says how long a name it takes.
    std::wstring wide;
    if (!widePath(folder.empty() ? std::string(".") : folder, wide))
        return 255;
    const HANDLE handle = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return 255;
    DWORD limit = 0;
    const bool known = ::GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, &limit, nullptr, nullptr, 0) &&
        limit > 0;
    ::CloseHandle(handle);
    return known ? limit : 255;
}

std::vector<std::string> detail::removeLeftovers(const std::string& target)
{
    std::vector<std::string> removed;
    const size_t folderLength = folderPartLength(target);
    const std::string folder = target.substr(0, folderLength);
    const std::string targetName = target.substr(folderLength);
    std::wstring pattern;
    if (!widePath(folder + ".*.tmp", pattern))
        return removed;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return removed;
    const size_t limit = nameLimit(folder);
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            continue;
        const std::optional<std::string> name = toUtf8Exact(found.cFileName);
        if (!name || name->empty() || !isTemporaryNameOf(*name, targetName, limit))
            continue;
        // Opened without sharing, which fails while its writer still has it
        // open; it goes only when it is the user's own (another program of
        // another user may have made a file of that name).
        std::wstring path;
        widePath(folder + *name, path);
        const HANDLE file = ::CreateFileW(path.c_str(), DELETE | READ_CONTROL, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        bool usersOwn = false;
        if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                              &descriptor) == ERROR_SUCCESS) {
            usersOwn = owner && isUsersSid(owner);
            ::LocalFree(descriptor);
        }
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        if (usersOwn && ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition))
            removed.push_back(folder + *name);
        ::CloseHandle(file);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return removed;
}

int describeFile(int fd, FileInfo& info)
{
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    info = FileInfo{};
    ::SetLastError(NO_ERROR); // FILE_TYPE_UNKNOWN is a failure only with an error
    const DWORD type = ::GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
        return static_cast<int>(::GetLastError());
    if (type != FILE_TYPE_DISK)
        return 0; // a device or a pipe: no file, and no identity to compare
    BY_HANDLE_FILE_INFORMATION data{};
    if (!::GetFileInformationByHandle(handle, &data))
        return static_cast<int>(::GetLastError());
    info.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.regular = !info.directory;
    if (info.regular)
        info.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.device = data.dwVolumeSerialNumber;
    info.index = (uint64_t(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    info.modified = static_cast<int64_t>((uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                         data.ftLastWriteTime.dwLowDateTime);
    return 0;
}

int lastSystemError()
{
    return static_cast<int>(::GetLastError());
}

std::string systemErrorText(int systemError)
{
    if (const char* own = detail::ownErrorText(systemError))
        return own;
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(systemError), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (length > 0 && text)
        out = toUtf8(std::wstring_view(text, length));
    if (text)
        ::LocalFree(text);
    // The system's texts end in a line break (and at times a space before it).
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    if (out.empty())
        out = "Error " + std::to_string(systemError);
    return out;
}

int closeFile(int fd)
{
    if (::_close(fd) == 0)
        return 0;
    // The runtime keeps CloseHandle's error beside its errno.
    return _doserrno != 0 ? static_cast<int>(_doserrno) : ERROR_INVALID_HANDLE;
}

int ioErrorCode(int systemError)
{
    switch (systemError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return 101;
    case kLinkNotFollowedError:
    case kNotOwnedError:
    case kStreamNotOwnedError:
    case kOnlyInPlaceError:
        return ERROR_ACCESS_DENIED;
    default:
        // 2, 3, 4 and 5 are the codes of their texts already.
        return systemError;
    }
}

size_t FdSource::read(uint8_t* buffer, size_t max)
{
    const HANDLE handle = handleOf(m_fd);
    if (handle == INVALID_HANDLE_VALUE)
        throwIoError(ERROR_INVALID_HANDLE);
    DWORD n = 0;
    if (!::ReadFile(handle, buffer, static_cast<DWORD>(std::min(max, MAX_TRANSFER)), &n, nullptr)) {
        const DWORD err = ::GetLastError();
        // A pipe whose writer has gone, or the end of a file.
        if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF)
            return 0;
        throwIoError(static_cast<int>(err));
    }
    return n;
}

std::optional<uint64_t> FdSource::remainingHint() const
{
    const HANDLE handle = handleOf(m_fd);
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK)
        return std::nullopt;
    LARGE_INTEGER size{}, offset{}, zero{};
    if (!::GetFileSizeEx(handle, &size) || !::SetFilePointerEx(handle, zero, &offset, FILE_CURRENT) ||
        offset.QuadPart > size.QuadPart)
        return std::nullopt;
    return static_cast<uint64_t>(size.QuadPart - offset.QuadPart);
}

void FdSink::write(const uint8_t* data, size_t size)
{
    const HANDLE handle = handleOf(m_fd);
    if (handle == INVALID_HANDLE_VALUE)
        throwIoError(ERROR_INVALID_HANDLE);
    while (size > 0) {
        if (const int fault = detail::writeFault(size))
            throwIoError(fault);
        DWORD n = 0;
        if (!::WriteFile(handle, data, static_cast<DWORD>(std::min(size, MAX_TRANSFER)), &n, nullptr))
            throwIoError(static_cast<int>(::GetLastError()));
        if (n == 0)
            throwIoError(ERROR_HANDLE_DISK_FULL);
        data += n;
        size -= n;
    }
}

int openForReading(const std::string& utf8Path)
{
    std::wstring wide;
    if (!widePath(utf8Path, wide)) {
        ::SetLastError(static_cast<DWORD>(badPathError(utf8Path)));
        return -1;
    }
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a pipe
    // without a server fails instead of waiting.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    return descriptorFor(handle, _O_RDONLY);
}

int openForReadingAndWait(const std::string& utf8Path)
{
    for (;;) {
        const int fd = openForReading(utf8Path);
        if (fd >= 0 || ::GetLastError() != ERROR_PIPE_BUSY)
            return fd;
        // Every instance of the pipe is taken: wait for one, as a reader would.
        std::wstring wide;
        widePath(utf8Path, wide);
        if (!::WaitNamedPipeW(wide.c_str(), NMPWAIT_WAIT_FOREVER))
            return -1;
    }
}

// Windows writes no file in the background: FlushFileBuffers at commit()
// puts the whole file on the disk, and a synchronous handle would hold every
// write back while another thread flushes it.
class AtomicFile::Flusher { };

AtomicFile::AtomicFile() = default;

AtomicFile::~AtomicFile()
{
    discard();
}

int AtomicFile::open(const std::string& path, bool allowStream, NewFile newFile, InPlace)
{
    discard();
    m_removedLeftovers.clear();
    m_modeChange.reset();
    m_newFile = newFile;
    std::wstring wide;
    if (!widePath(path, wide))
        return badPathError(path);
    if (path.back() == '/' || path.back() == '\\')
        return ERROR_INVALID_NAME; // names a folder
    m_target = path;

    // What is there now. Opening it for writing (nothing is changed) tells
    // whether it may be written: not read-only, not denied, not held by
    // another program that shares it for reading only.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // What Windows says of a folder opened as a file, and of a read-only
    // file opened for writing (said here too, where the system would let an
    // administrator write it).
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return ERROR_ACCESS_DENIED;
    const HANDLE existing = ::CreateFileW(wide.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_FILE_NOT_FOUND)
            return static_cast<int>(err);
        m_targetExists = false;
    } else if (::GetFileType(existing) != FILE_TYPE_DISK) {
        // A device (NUL, CON, COM1) or a pipe.
        if (!allowStream) {
            ::CloseHandle(existing);
            return ERROR_INVALID_PARAMETER;
        }
        m_fd = descriptorFor(existing, _O_WRONLY);
        if (m_fd < 0)
            return static_cast<int>(::GetLastError());
        m_mode = Mode::Stream;
        return 0;
    } else {
        ::CloseHandle(existing);
        m_targetExists = true;
        m_targetMode = attributes != INVALID_FILE_ATTRIBUTES ? attributes : 0;
    }

    // What earlier writes to this target left when they were killed goes
    // now: it may be a decrypted text.
    m_removedLeftovers = detail::removeLeftovers(m_target);

    // The file is the user's alone from its creation on, whatever the folder
    // would hand down: it may hold a decrypted text.
    OwnerOnlySecurity security;
    if (!security.attributes())
        return static_cast<int>(::GetLastError());
    DWORD err = 0;
    const size_t nameLimit = detail::nameLimit(m_target.substr(0, detail::folderPartLength(m_target)));
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_tempPath = detail::temporarySibling(m_target, nameLimit);
        std::wstring wideTemp;
        widePath(m_tempPath, wideTemp);
        // Shared for deletion, so that an interrupted program (vorlet-cli's
        // Ctrl+C handler) can remove it while it is still open.
        const HANDLE handle = ::CreateFileW(wideTemp.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                            security.attributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_fd = descriptorFor(handle, _O_WRONLY);
            if (m_fd < 0) {
                err = ::GetLastError();
                ::DeleteFileW(wideTemp.c_str());
                break;
            }
            m_mode = Mode::Replace;
            m_written = 0;
            return 0;
        }
        err = ::GetLastError();
        if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS)
            break;
    }
    m_tempPath.clear();
    return static_cast<int>(err);
}

void AtomicFile::write(const uint8_t* data, size_t size)
{
    if (m_mode == Mode::Closed)
        throwIoError(ERROR_INVALID_HANDLE);
    FdSink(m_fd).write(data, size);
    m_written += size;
}

void AtomicFile::commit(const Verifier& verify)
{
    try {
        if (m_mode == Mode::Closed)
            throwIoError(ERROR_INVALID_HANDLE);
        if (m_mode == Mode::Replace && !::FlushFileBuffers(handleOf(m_fd)))
            throwIoError(static_cast<int>(::GetLastError()));
        if (m_mode == Mode::Replace)
            detail::runWrittenHook(m_tempPath, m_fd);
        if (m_mode == Mode::Replace && verify) {
            // The new file read back as a reader would, before it replaces the old one.
            const int readFd = openForReading(m_tempPath);
            if (readFd < 0)
                throwIoError(lastSystemError());
            try {
                verify(readFd);
            } catch (...) {
                closeFile(readFd);
                throw;
            }
            closeFile(readFd);
        }
        const int fd = m_fd;
        m_fd = -1;
        if (const int err = closeFile(fd))
            throwIoError(err);
        if (m_mode == Mode::Replace) {
            std::wstring target, temp;
            widePath(m_target, target);
            widePath(m_tempPath, temp);
            // ReplaceFileW gives the new file the old one's attributes and
            // security. Where it cannot (a file system without it), or where it
            // failed after removing the old file, the new file is moved into
            // place, as a new file always is. Plaintext keeps the security it
            // was made with, the user's alone, in place of the old file's: it
            // is always moved.
            // The old file's attributes go to the new one first: not every
            // ReplaceFileW carries them over (Wine's does not).
            constexpr DWORD KEPT = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
            if (m_targetExists && (m_targetMode & KEPT) != 0)
                ::SetFileAttributesW(temp.c_str(), m_targetMode & KEPT);
            const bool usual = m_newFile == NewFile::Usual;
            if (!m_targetExists && usual)
                inheritFolderSecurity(temp);
            DWORD err = 0;
            if (m_targetExists && usual &&
                ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
                err = 0;
            } else {
                err = m_targetExists && usual ? ::GetLastError() : 0;
                if (::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                    err = 0;
                else if (err == 0)
                    err = ::GetLastError();
            }
            if (err != 0)
                throwIoError(static_cast<int>(err));
            m_tempPath.clear();
        }
        m_mode = Mode::Closed;
    } catch (...) {
        discard();
        throw;
    }
}

void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::_close(m_fd);
        m_fd = -1;
    }
    if (m_mode == Mode::Replace && !m_tempPath.empty()) {
        std::wstring temp;
        if (widePath(m_tempPath, temp))
            ::DeleteFileW(temp.c_str());
    }
    m_tempPath.clear();
    m_mode = Mode::Closed;
}

bool AtomicFile::sameFileAs(const FileInfo& other) const
{
    // Only a device or a pipe is written as a stream here (a file on a disk
    // is always replaced), and neither is a file that could also be read.
    FileInfo info;
    if (m_fd < 0 || m_mode != Mode::Stream || describeFile(m_fd, info) != 0 || !(info.regular || info.directory))
        return false;
    return info.device == other.device && info.index == other.index;
}

} // namespace vorlet::stx
