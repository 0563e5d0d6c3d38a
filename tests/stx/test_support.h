// Vorlet tests — helpers of the secure text file tests: temporary folders,
// the cipher components, and (POSIX) running a check in a child process
// under another user (permission bits mean nothing to root).
// SPDX-License-Identifier: MIT
#pragma once

#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/sha1.h"
#include "crypto/twofish.h"
#include "stx/fileio.h"
#include "stx/securetextfile.h"
#include "testdata.h"
#include "testfiles.h"

namespace testsupport {

using testdata::Bytes;
using testdata::readFile;
using testdata::toBytes;
using testdata::toString;
using testdata::uniformRandomBytes;
using testdata::writeFile;

/** A fresh folder "vorlet-stx-XXXXXX" under the system's temporary folder, removed with everything in it. */
class TempDir : public testdata::TempDir {
public:
    TempDir() : testdata::TempDir("vorlet-stx") { }
};

/** The components an editor window owns. */
struct Components : vorlet::stx::CipherSet {
    /** True when all four are wiped: not initialised, key material, IV and CV all 0xFF. */
    bool allWiped() const { return wiped(bf) && wiped(tf) && wiped(c1) && wiped(c2); }

private:
    template <class C>
    static bool wiped(const C& c)
    {
        auto all = [](auto span) { return std::all_of(span.begin(), span.end(), [](uint8_t b) { return b == 0xFF; }); };
        return !c.Initialized() && all(c.KeyMaterial()) && all(c.IV()) && all(c.CV());
    }
};

/** The chaining values of the four components, one after another. */
inline Bytes chainingValues(const vorlet::stx::CipherSet& set)
{
    Bytes v;
    for (auto span : {std::span<const uint8_t>(set.bf.CV()), std::span<const uint8_t>(set.tf.CV()),
                      std::span<const uint8_t>(set.c1.CV()), std::span<const uint8_t>(set.c2.CV())})
        v.insert(v.end(), span.begin(), span.end());
    return v;
}

/** A sink that keeps everything in memory. */
class VectorSink final : public vorlet::stx::ByteSink {
public:
    void write(const uint8_t* data, size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    Bytes bytes;
};

/** Saves text to path and returns the status. */
inline vorlet::stx::SaveStatus save(const std::string& path, const std::string& password, const Bytes& text,
                                    const vorlet::stx::ProcessEvents& events = {})
{
    Components k;
    return vorlet::stx::saveDocument(path, vorlet::stx::SecretString(password),
                                     std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                     k.ciphers, events);
}

/** Loads path with one password, collecting the text. */
inline vorlet::stx::LoadResult load(const std::string& path, const std::string& password, Bytes& text)
{
    Components k;
    const std::vector<vorlet::stx::SecretString> passwords{vorlet::stx::SecretString(password)};
    return vorlet::stx::loadDocument(
        path, passwords, k.ciphers, k.sha,
        [&](std::string_view piece) { text.insert(text.end(), piece.begin(), piece.end()); }, {});
}

#ifndef _WIN32
/** The user id of an unprivileged user, for checks of permission bits. */
inline uid_t unprivilegedUid()
{
    const passwd* pw = ::getpwnam("nobody");
    return pw ? pw->pw_uid : 65534;
}

/**
 * Runs check in a child process, as an unprivileged user when the tests run
 * as root (so that permission bits apply). check returns "" on success, else
 * what went wrong; so does this.
 */
inline std::string runUnprivileged(const std::function<std::string()>& check)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string result;
        if (::geteuid() == 0) {
            const uid_t uid = unprivilegedUid();
            if (::setgid(uid) != 0 || ::setuid(uid) != 0)
                result = "cannot drop privileges";
        }
        if (result.empty()) {
            try {
                result = check();
            } catch (const std::exception& e) {
                result = std::string("exception: ") + e.what();
            }
        }
        [[maybe_unused]] auto n = ::write(pipeFds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status))
        return "child did not end normally";
    return result;
}
#endif

} // namespace testsupport
