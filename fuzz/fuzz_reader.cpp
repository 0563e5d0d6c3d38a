// Vorlet — fuzz target of the secure text file reader (libFuzzer). Any bytes
// of any length must give a clear result and no crash. The first byte
// chooses how the rest is used:
//   bit 0 clear: the rest is the file, read with two passwords;
//   bit 0 set:   the rest is a body behind the right check block, so the
//                body path is reached; the text read must encrypt back to
//                the very same file;
//   first byte 3: the body is repeated to just over 128 KiB, long enough
//                for the two-thread pipeline (rarely, as it is slow).
// The file is read through loadDocument from a memory file, like a file on
// disk. Password candidates and the UTF-8 check also get the bytes.
// SPDX-License-Identifier: MIT
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "stx/cascade.h"
#include "stx/securetextfile.h"
#include "stx/securetextstream.h"
#include "stx/windows1252.h"

namespace {

const std::string PASSWORD = "fuzz";
constexpr size_t LONG_BODY = 132000;

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::vector<uint8_t> checkBlockOf(const std::string& password)
{
    vorlet::stx::CipherSet k;
    vorlet::stx::Cascade cascade(k.ciphers);
    std::vector<uint8_t> check(vorlet::stx::kCheckBlockSize);
    cascade.key(password, k.sha, std::span<uint8_t, vorlet::stx::kCheckBlockSize>(check.data(), check.size()));
    return check;
}

int memoryFile()
{
    static const int fd = memfd_create("vorlet-fuzz", 0);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const std::vector<uint8_t> check = checkBlockOf(PASSWORD);
    const uint8_t mode = data[0];
    std::vector<uint8_t> file;
    if (mode & 1) {
        file = check;
        if (mode == 3) {
            while (size > 1 && file.size() < LONG_BODY)
                file.insert(file.end(), data + 1, data + size);
        } else {
            file.insert(file.end(), data + 1, data + size);
        }
    } else {
        file.assign(data + 1, data + size);
    }

    const int fd = memoryFile();
    require(fd >= 0);
    require(ftruncate(fd, 0) == 0);
    require(pwrite(fd, file.data(), file.size(), 0) == static_cast<ssize_t>(file.size()));
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto candidates = vorlet::stx::passwordCandidates(bytes);
    require(!candidates.empty() && std::string_view(candidates[0]) == bytes);
    require(candidates.size() == 1 || vorlet::stx::isValidUtf8(bytes));

    vorlet::stx::CipherSet k;
    const std::vector<vorlet::stx::SecretString> passwords{"other", vorlet::stx::SecretString(PASSWORD)};
    std::string text;
    try {
        const auto result = vorlet::stx::loadDocument(path, passwords, k.ciphers, k.sha,
                                                      [&](std::string_view piece) { text.append(piece); }, {});
        if (mode & 1) {
            require(result.status == vorlet::stx::LoadStatus::Loaded && result.passwordIndex == 1);
            require(text.size() + vorlet::stx::kCheckBlockSize == file.size());
            // Encrypting the text again gives the file back.
            vorlet::stx::MemorySource source(text);
            struct Sink final : vorlet::stx::ByteSink {
                std::vector<uint8_t> bytes;
                void write(const uint8_t* p, size_t n) override { bytes.insert(bytes.end(), p, p + n); }
            } sink;
            vorlet::stx::CipherSet w;
            vorlet::stx::writeSecureText(PASSWORD, source, sink, w.ciphers, w.sha);
            require(sink.bytes == file);
        } else {
            require(result.status != vorlet::stx::LoadStatus::CannotOpen);
            require(result.status == vorlet::stx::LoadStatus::WrongPassword ||
                    file.size() >= vorlet::stx::kCheckBlockSize);
        }
    } catch (const vorlet::stx::IoError& e) {
        // Only a file shorter than its check block ends in an I/O error.
        require(e.code() == 100 && file.size() < vorlet::stx::kCheckBlockSize);
    }
    require(!k.bf.Initialized() && !k.tf.Initialized() && !k.c1.Initialized() && !k.c2.Initialized());
    return 0;
}
