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

#include "stx/securememory.h"
#include "stx/stxbase.h"

namespace vorlet::stx {

inline constexpr const char* kIncorrectPasswordMessage = "Incorrect Password - Please open file again!";

/**
 * The byte strings to try, in order, for a password typed as UTF-8 text: its
 * UTF-8 bytes, then, when it holds non-ASCII characters that Windows-1252 can
 * all store, its Windows-1252 bytes (files written on systems that used that
 * code page).
 */
std::vector<SecretString> passwordCandidates(std::string_view utf8Password);

enum class SaveStatus {
    Saved,
    CannotCreate, // the file could not be created
    Refused,      // the path may not be written safely (see AtomicFile); reason says why
    NotVerified,  // the new file did not read back as plaintext; the old file stays
    OnlyInPlace,  // the folder takes no new file: the file could only be written in place, which was not allowed
};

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
    CannotOpen,    // the file cannot be opened for reading
    NotAFile,      // a folder, a device or a pipe
    WrongPassword, // no candidate matches the check block: kIncorrectPasswordMessage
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
