// Vorlet tests — helpers of the secure text file tests: temporary folders,
// whole-file reads and writes, the cipher components, and running a check
// in a child process under another user (permission bits mean nothing to
// root).
// SPDX-License-Identifier: MIT
#pragma once

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/sha1.h"
#include "crypto/twofish.h"
#include "stx/fileio.h"
#include "stx/securetextfile.h"

namespace testsupport {

using Bytes = std::vector<uint8_t>;

/** A fresh folder under the system's temporary folder, removed with everything in it. */
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlet-stx-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        // Folders made read-only by a test must be writable to be emptied.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec))
                ::chmod(it->path().c_str(), 0700);
        }
        ::chmod(m_path.c_str(), 0700);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }
    /** The names in the folder, sorted. */
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(m_path))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string m_path;
};

inline Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes toBytes(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

inline std::string toString(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

inline Bytes randomBytes(std::mt19937& rng, size_t n)
{
    Bytes b(n);
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& x : b)
        x = static_cast<uint8_t>(byte(rng));
    return b;
}

/** The components an editor window owns. */
struct Components {
    TDCP_blowfish bf{nullptr};
    TDCP_twofish tf{nullptr};
    TDCP_cast128 c1{nullptr};
    TDCP_cast256 c2{nullptr};
    TDCP_sha1 sha{nullptr};
    stx::Ciphers ciphers{bf, tf, c1, c2};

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

/** A sink that keeps everything in memory. */
class VectorSink final : public stx::ByteSink {
public:
    void write(const uint8_t* data, size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    Bytes bytes;
};

/** Saves text to path and returns the status. */
inline stx::SaveStatus save(const std::string& path, const std::string& password, const Bytes& text,
                            const stx::ProcessEvents& events = {})
{
    Components k;
    return stx::saveDocument(path, password, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                             k.ciphers, events);
}

/** Loads path with one password, collecting the text. */
inline stx::LoadResult load(const std::string& path, const std::string& password, Bytes& text)
{
    Components k;
    const std::vector<std::string> passwords{password};
    return stx::loadDocument(
        path, passwords, k.ciphers, k.sha, [&](std::string_view piece) { text.insert(text.end(), piece.begin(), piece.end()); },
        {});
}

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

} // namespace testsupport
