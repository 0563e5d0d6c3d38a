// Vorlet tests — files for the tests that write them: a temporary folder of
// a test's own, and whole-file reads and writes. Paths are UTF-8 strings on
// every platform (on Windows they reach the system as UTF-16).
// SPDX-License-Identifier: MIT
#pragma once

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace testdata {

/** The path named by a UTF-8 string. */
inline std::filesystem::path fromUtf8(const std::string& path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

/** A path as a UTF-8 string. */
inline std::string toUtf8(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

inline unsigned processId()
{
#ifdef _WIN32
    return static_cast<unsigned>(::_getpid());
#else
    return static_cast<unsigned>(::getpid());
#endif
}

/**
 * A fresh folder "<prefix>-<process>-<n>" under the system's temporary
 * folder, removed with everything in it.
 */
class TempDir {
public:
    explicit TempDir(const std::string& prefix)
    {
        static std::atomic<unsigned> counter{0};
        const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = prefix + "-" + std::to_string(processId()) + "-" +
                std::to_string((ticks + static_cast<unsigned long long>(attempt)) % 1000000) + "-" +
                std::to_string(counter.fetch_add(1));
            std::error_code ec;
            if (std::filesystem::create_directory(base / name, ec)) {
                m_path = toUtf8(base / name);
#ifndef _WIN32
                ::chmod(m_path.c_str(), 0700);
#endif
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder");
    }
    ~TempDir()
    {
        std::error_code ec;
        const std::filesystem::path root = fromUtf8(m_path);
        // Folders made read-only by a test must be writable to be emptied;
        // on Windows read-only files must be made writable to be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
#ifdef _WIN32
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ec);
#else
            if (it->is_directory(ec))
                ::chmod(it->path().c_str(), 0700);
#endif
        }
#ifndef _WIN32
        ::chmod(m_path.c_str(), 0700);
#endif
        std::filesystem::remove_all(root, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(const std::string& name) const
    {
        return m_path + "/" + name;
    }
    const std::string& path() const
    {
        return m_path;
    }
    /** The names in the folder (UTF-8), sorted. */
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(fromUtf8(m_path)))
            out.push_back(toUtf8(e.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string m_path;
};

inline std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(fromUtf8(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Changes a file through a descriptor open for writing: on Windows a file
// that is being written refuses other writers, so damage done to it in the
// middle of a save goes through the writer's own descriptor.
inline void writeAt(int fd, uint64_t offset, uint8_t byte)
{
#ifdef _WIN32
    const bool done = _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) >= 0 && _write(fd, &byte, 1) == 1;
#else
    const bool done = ::pwrite(fd, &byte, 1, static_cast<off_t>(offset)) == 1;
#endif
    if (!done)
        throw std::runtime_error("cannot write to the open file");
}

inline void resizeOpenFile(int fd, uint64_t size)
{
#ifdef _WIN32
    const bool done = _chsize_s(fd, static_cast<__int64>(size)) == 0;
#else
    const bool done = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
#endif
    if (!done)
        throw std::runtime_error("cannot resize the open file");
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(fromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testdata
