// Vorlet — Secure Text Files (.stx): a 32-byte password check block followed
// by the text encrypted by a cascade of four CBC layers (Blowfish, Twofish,
// CAST-128, CAST-256), every key derived from the SHA-1 digest of the
// password. A file is exactly 32 bytes longer than its text.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/error.h"
#include "crypto/sha1.h"
#include "crypto/twofish.h"
#include "stx/securememory.h"

namespace vorlet::stx {

inline constexpr int kCheckBlockSize = 32;
inline constexpr int kChunkSize = 8192;

/** "Cannot save to \"<path>\". Please try again later!" */
std::string cannotSaveMessage(const std::string& path);
/** The failed save whose new file did not read back as the text saved; the old file stays. */
std::string notVerifiedMessage(const std::string& path);
inline constexpr const char* kCannotOpenMessage = "Can't open file - is it already open?";
/** Said of a path that names a folder, a device or a pipe rather than a file to open. */
std::string notAFileMessage(const std::string& path);
inline constexpr const char* kIncorrectPasswordMessage = "Incorrect Password - Please open file again!";

/** The text of an I/O error code: 2 "File not found", 100 "Read beyond end of file", ... */
std::string ioErrorText(int code);

/**
 * An I/O failure once a file is open; what() is the text of its code.
 * systemError() is the system's error number behind it (0 when there is
 * none, as for a file that ends inside the check block).
 */
class IoError : public vorlet::Error {
public:
    explicit IoError(int code, int systemError = 0)
        : vorlet::Error(ioErrorText(code)), m_code(code), m_systemError(systemError)
    {
    }
    int code() const { return m_code; }
    int systemError() const { return m_systemError; }

private:
    int m_code;
    int m_systemError;
};

/** The four cipher components of the cascade; every save and open keys them afresh and wipes them. */
struct Ciphers {
    TDCP_blowfish& bf;
    TDCP_twofish& tf;
    TDCP_cast128& c1;
    TDCP_cast256& c2;
};

/** The cipher and hash components themselves, as CipherSet keeps them in secret memory. */
struct CipherComponents {
    TDCP_blowfish bf{nullptr};
    TDCP_twofish tf{nullptr};
    TDCP_cast128 c1{nullptr};
    TDCP_cast256 c2{nullptr};
    TDCP_sha1 sha{nullptr};
};

/**
 * The cipher and hash components of one operation, with the Ciphers that
 * refer to its four ciphers. The components (their keys, key schedules,
 * chaining values and the hash state) live in secret memory: locked in
 * RAM, out of core images, wiped when they go.
 */
struct CipherSet {
    Secret<CipherComponents> components;
    TDCP_blowfish& bf{components->bf};
    TDCP_twofish& tf{components->tf};
    TDCP_cast128& c1{components->c1};
    TDCP_cast256& c2{components->c2};
    TDCP_sha1& sha{components->sha};
    Ciphers ciphers{bf, tf, c1, c2};
};

/**
 * The byte strings to try, in order, for a password typed as UTF-8 text: its
 * UTF-8 bytes, then, when it holds non-ASCII characters that Windows-1252 can
 * all store, its Windows-1252 bytes (files written on systems that used that
 * code page).
 */
std::vector<SecretString> passwordCandidates(std::string_view utf8Password);

/** Lets the user interface process pending events; may be empty. */
using ProcessEvents = std::function<void()>;

enum class SaveStatus {
    Saved,
    CannotCreate, // the file could not be created: show cannotSaveMessage(path)
    Refused,      // the path may not be written safely (see AtomicFile): show refusedSaveMessage(path, reason)
    NotVerified,  // the new file did not read back as plaintext: show notVerifiedMessage(path)
    OnlyInPlace,  // the folder takes no new file: the file could only be written in place, which was not allowed
};

/** "Cannot save to \"<path>\": <reason>." for a path the writer refuses (a link it does not follow, ...). */
std::string refusedSaveMessage(const std::string& path, const std::string& reason);

/**
 * Writes plaintext to path under password (its bytes as they are). The new
 * file replaces the old one only when it is complete, on stable storage and
 * (with verify) read back from the disk, decrypted under the password and
 * found to hold exactly plaintext; after any failure the old file is left
 * exactly as it was. A path the writer refuses gives Refused, and reason
 * (when given) says why. Where the folder takes no new file, the old file is
 * written in place only with inPlace (a failure then leaves it damaged), and
 * OnlyInPlace is returned otherwise. Processes pending events after each
 * chunk written. Throws IoError for failures once the file is created.
 */
SaveStatus saveDocument(const std::string& path, const SecretString& password, std::string_view plaintext,
                        Ciphers& ciphers, const ProcessEvents& processEvents, std::string* reason = nullptr,
                        bool verify = true, bool inPlace = false);

enum class LoadStatus {
    Loaded,
    CannotOpen,    // show kCannotOpenMessage
    NotAFile,      // a folder, a device or a pipe: show notAFileMessage(path)
    WrongPassword, // show kIncorrectPasswordMessage
};

struct LoadResult {
    LoadStatus status;
    int passwordIndex = -1; // which of the candidate passwords matched
};

/**
 * Reads path, trying each candidate password (bytes) against the check block
 * in turn. When one matches, processes pending events once, then passes the
 * decrypted body to sink chunk by chunk. A path that names no regular file
 * (a folder, a device, a pipe) is NotAFile. Throws IoError for failures once the file is open, after
 * the chunks read so far have reached sink.
 */
LoadResult loadDocument(const std::string& path, std::span<const SecretString> passwords, Ciphers& ciphers,
                        TDCP_sha1& sha, const std::function<void(std::string_view)>& sink,
                        const ProcessEvents& processEvents);

} // namespace vorlet::stx
