// Vorlet — the editor's file routines for secure text files and the password
// candidates.
// SPDX-License-Identifier: MIT
#include "stx/securetextfile.h"

#include <algorithm>

#include "crypto/bitops.h"
#include "stx/fileio.h"
#include "stx/securetextstream.h"
#include "stx/windows1252.h"

namespace vorlet::stx {

namespace {

// Closes a descriptor on every path out of the reader.
class FdGuard {
public:
    explicit FdGuard(int fd) : m_fd(fd) { }
    ~FdGuard()
    {
        if (m_fd >= 0)
            closeFile(m_fd);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;

    int get() const { return m_fd; }
    // Hands the descriptor back and leaves the guard holding -1, so its destructor closes nothing;
    // loadDocument uses this to close the file itself and see the result.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

} // namespace

std::vector<SecretString> passwordCandidates(std::string_view utf8Password)
{
    // The typed UTF-8 bytes are always candidate 0. A second candidate is added only for non-ASCII
    // text that converts: "é" is C3 A9 in UTF-8 but the single byte E9 in Windows-1252.
    std::vector<SecretString> candidates;
    candidates.reserve(2);
    candidates.push_back(secretString(utf8Password));
    const bool ascii = std::all_of(utf8Password.begin(), utf8Password.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        if (auto legacy = utf8ToWindows1252(utf8Password)) {
            candidates.push_back(secretString(*legacy));
            // Once copied into secret memory, the converted copy is overwritten across its whole
            // capacity.
            vorlet::secureFill(legacy->data(), 0, legacy->capacity());
        }
    }
    return candidates;
}

SaveStatus saveDocument(const std::string& path, const SecretString& password, std::string_view plaintext,
                        Ciphers& ciphers, const ProcessEvents& processEvents, std::string* reason, bool verify,
                        bool inPlace)
{
    AtomicFile file;
    if (const int err = file.open(path, false, AtomicFile::NewFile::Usual,
                                  inPlace ? AtomicFile::InPlace::Allowed : AtomicFile::InPlace::Refused)) {
        if (err == kOnlyInPlaceError)
            return SaveStatus::OnlyInPlace;
        // Only a link that was not followed or a file not owned counts as Refused and gets reason
        // text; every other open error is CannotCreate.
        if (err != kLinkNotFollowedError && err != kNotOwnedError)
            return SaveStatus::CannotCreate;
        if (reason)
            *reason = systemErrorText(err);
        return SaveStatus::Refused;
    }
    // The hash state for key derivation lives in secret memory for the length of the write.
    Secret<TDCP_sha1> sha(nullptr);
    MemorySource source(plaintext);
    // An IoError leaves through here; the AtomicFile then removes the new
    // file and the old one stays as it was.
    writeSecureText(password, source, file, ciphers, *sha, processEvents);
    // Without verify, or when the file is in Stream mode, the commit runs without reading the file
    // back.
    if (!verify || file.mode() == AtomicFile::Mode::Stream) {
        file.commit();
        return SaveStatus::Saved;
    }
    try {
        // The commit hands the check the new file's descriptor. A VerificationError becomes
        // NotVerified, and any other exception propagates.
        file.commit([&](int fd) { verifySecureText(fd, password, plaintext); });
    } catch (const VerificationError&) {
        return SaveStatus::NotVerified;
    }
    return SaveStatus::Saved;
}

LoadResult loadDocument(const std::string& path, std::span<const SecretString> passwords, Ciphers& ciphers,
                        TDCP_sha1& sha, const std::function<void(std::string_view)>& sink,
                        const ProcessEvents& processEvents)
{
    FdGuard fd(openForReading(path));
    if (fd.get() < 0)
        return {LoadStatus::CannotOpen};
    // Only a regular file has an end: a folder, a device or a pipe is
    // refused at once.
    FileInfo info;
    if (describeFile(fd.get(), info) != 0)
        return {LoadStatus::CannotOpen};
    if (!info.regular)
        return {LoadStatus::NotAFile};

    FdSource source(fd.get());
    SecureTextReader reader(source, ciphers, sha);
    // The result is the index of the first matching candidate, or -1.
    const int match = reader.open(passwords);
    if (match < 0)
        return {LoadStatus::WrongPassword};
    if (processEvents)
        processEvents();
    reader.readBody([&](std::span<const uint8_t> piece) {
        sink(std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
    });
    // The file is closed here rather than by the guard, so a failed close is thrown as IoError
    // instead of being ignored.
    if (const int err = closeFile(fd.release()))
        throwIoError(err);
    // With passwordCandidates, an index of 1 means the file opened under the Windows-1252 bytes.
    return {LoadStatus::Loaded, match};
}

} // namespace vorlet::stx
