// Vorlet tests — secret memory: locked and out of core images where the
// system allows, holding the components and the password candidates, and a
// refused lock that changes nothing the program sees.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stx/cascade.h"
#include "stx/securememory.h"
#include "stx/securetextfile.h"
#include "stx/securetextstream.h"
#include "test_support.h"

namespace {

#ifndef _WIN32

// What /proc/self/smaps says of the mapping that holds address: its
// "Locked:" size in kB and its VmFlags line.
struct MappingFacts {
    bool found = false;
    long lockedKb = -1;
    std::string flags;
};

MappingFacts mappingOf(const void* address)
{
    const auto a = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    MappingFacts facts;
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> start >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
            if (facts.found)
                break;
            inside = a >= start && a < end;
            facts.found = inside;
            continue;
        }
        if (!inside)
            continue;
        if (line.rfind("Locked:", 0) == 0)
            facts.lockedKb = std::stol(line.substr(7));
        else if (line.rfind("VmFlags:", 0) == 0)
            facts.flags = line.substr(8);
    }
    return facts;
}

// AddressSanitizer's run-time replaces mlock() with a call that locks
// nothing and reports success, so locking is only checked without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool LOCKS_FOR_REAL = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool LOCKS_FOR_REAL = false;
#else
constexpr bool LOCKS_FOR_REAL = true;
#endif
#else
constexpr bool LOCKS_FOR_REAL = true;
#endif

bool hasFlag(const std::string& flags, const char* flag)
{
    std::istringstream words(flags);
    for (std::string w; words >> w;)
        if (w == flag)
            return true;
    return false;
}

TEST(SecretMemory, LockedAndLeftOutOfCoreImages)
{
    // Whatever the limit, root may lock; others up to RLIMIT_MEMLOCK, which
    // is far above these few pages on any usual system.
    vorlet::stx::Secret<std::array<uint8_t, 10000>> secret;
    secret->fill(0x5A);
    const MappingFacts facts = mappingOf(secret.get());
    ASSERT_TRUE(facts.found);
    EXPECT_TRUE(hasFlag(facts.flags, "dd")) << facts.flags;
    rlimit memlock{};
    ::getrlimit(RLIMIT_MEMLOCK, &memlock);
    if (LOCKS_FOR_REAL && (::geteuid() == 0 || memlock.rlim_cur >= 64 * 1024)) {
        EXPECT_TRUE(hasFlag(facts.flags, "lo")) << facts.flags;
        EXPECT_EQ(facts.lockedKb, 12);
    }
}

TEST(SecretMemory, TheComponentsAndPasswordBytesAreInIt)
{
    vorlet::stx::CipherSet k;
    for (const void* p :
         {static_cast<const void*>(&k.bf), static_cast<const void*>(&k.tf), static_cast<const void*>(&k.c1),
          static_cast<const void*>(&k.c2), static_cast<const void*>(&k.sha)}) {
        const MappingFacts facts = mappingOf(p);
        EXPECT_TRUE(hasFlag(facts.flags, "dd")) << facts.flags;
        if (LOCKS_FOR_REAL) {
            EXPECT_TRUE(hasFlag(facts.flags, "lo")) << facts.flags;
        }
    }
    const auto candidates = vorlet::stx::passwordCandidates("Gr\xC3\xBC\xC3\x9F"
                                                            "e");
    ASSERT_EQ(candidates.size(), 2u);
    for (const auto& c : candidates)
        EXPECT_TRUE(hasFlag(mappingOf(c.data()).flags, "dd"));
    EXPECT_EQ(std::string_view(candidates[1]),
              "Gr\xFC\xDF"
              "e");
}

// The text on its way through the cascade, in the buffers that vorlet-cli
// streams through and that the editor saves through, is in secret memory
// too: what the source is asked to fill and what the sink is given.
TEST(SecretMemory, TextInFlightIsInIt)
{
    class Watched final : public vorlet::stx::ByteSource {
    public:
        explicit Watched(size_t size) : m_left(size) { }
        size_t read(uint8_t* buffer, size_t max) override
        {
            if (max > 0)
                facts.push_back(mappingOf(buffer));
            const size_t n = std::min(max, m_left);
            std::memset(buffer, 'p', n);
            m_left -= n;
            return n;
        }
        std::vector<MappingFacts> facts;

    private:
        size_t m_left;
    };
    const auto expectSecret = [](const std::vector<MappingFacts>& facts) {
        ASSERT_FALSE(facts.empty());
        for (const MappingFacts& f : facts) {
            EXPECT_TRUE(hasFlag(f.flags, "dd")) << f.flags;
            if (LOCKS_FOR_REAL) {
                EXPECT_TRUE(hasFlag(f.flags, "lo")) << f.flags;
            }
        }
    };
    for (const size_t size : {size_t(100), size_t(1) << 20}) { // one thread, and the pipeline of two
        SCOPED_TRACE(size);
        testsupport::VectorSink encrypted;
        vorlet::stx::CipherSet k;
        Watched streamed(size);
        vorlet::stx::writeSecureText("pw", streamed, encrypted, k.ciphers, k.sha);
        expectSecret(streamed.facts);
        Watched chunked(size);
        testsupport::VectorSink ignored;
        vorlet::stx::writeSecureText("pw", chunked, ignored, k.ciphers, k.sha, [] {});
        expectSecret(chunked.facts);

        vorlet::stx::MemorySource source(
            std::string_view(reinterpret_cast<const char*>(encrypted.bytes.data()), encrypted.bytes.size()));
        vorlet::stx::SecureTextReader reader(source, k.ciphers, k.sha);
        const std::vector<vorlet::stx::SecretString> passwords{"pw"};
        ASSERT_EQ(reader.open(passwords), 0);
        std::vector<MappingFacts> decrypted;
        reader.readBody([&](std::span<const uint8_t> piece) { decrypted.push_back(mappingOf(piece.data())); });
        expectSecret(decrypted);
    }
}

// Without the right to lock a single page, secret memory is ordinary
// memory, and saving and opening work as ever.
TEST(SecretMemory, ARefusedLockChangesNothing)
{
    testsupport::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir.path("locked.stx");
    const std::string failure = testsupport::runUnprivileged([&]() -> std::string {
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_MEMLOCK, &none) != 0)
            return "cannot lower RLIMIT_MEMLOCK";
        vorlet::stx::Secret<std::array<uint8_t, 5000>> secret;
        secret->fill(1);
        const MappingFacts facts = mappingOf(secret.get());
        if (hasFlag(facts.flags, "lo") || facts.lockedKb != 0)
            return "locked despite the limit: " + facts.flags;
        const testsupport::Bytes text = testdata::toBytes("text under a refused lock");
        if (testsupport::save(path, "pw", text) != vorlet::stx::SaveStatus::Saved)
            return "not saved";
        testsupport::Bytes back;
        if (testsupport::load(path, "pw", back).status != vorlet::stx::LoadStatus::Loaded || back != text)
            return "not read back";
        return "";
    });
    EXPECT_EQ(failure, "");
}

#else

TEST(SecretMemory, PagesOfTheirOwn)
{
    vorlet::stx::Secret<std::array<uint8_t, 10000>> secret;
    secret->fill(0x5A);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(secret.get()) % 4096, 0u);
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_NE(::VirtualQuery(secret.get(), &info, sizeof info), 0u);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
    EXPECT_GE(info.RegionSize, 10000u);
}

#endif

TEST(SecretMemory, SecretStringsHoldTheirBytesAndWipe)
{
    vorlet::stx::SecretString s = vorlet::stx::secretString();
    s = "a password";
    const char* data = s.data();
    EXPECT_EQ(std::string_view(s), "a password");
    vorlet::stx::wipeSecretString(s);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(data[0], '\0'); // the same buffer, overwritten
    EXPECT_EQ(data[9], '\0');
}

// A secret assigned to a string still in its in-object buffer moves to
// pages of its own, and a shorter secret assigned in place leaves none of
// the longer one's bytes behind it.
TEST(SecretMemory, AssignedSecretsKeepToSecretMemory)
{
    vorlet::stx::SecretString s;
    vorlet::stx::assignSecret(s, "short");
    EXPECT_EQ(std::string_view(s), "short");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s.data()) % 4096, 0u) << "the bytes stayed inside the object";
    const char* data = s.data();
    vorlet::stx::assignSecret(s, "ab");
    ASSERT_EQ(s.data(), data) << "the same buffer was expected to be reused";
    EXPECT_EQ(std::string_view(s), "ab");
    EXPECT_EQ(data[3], '\0');
    EXPECT_EQ(data[4], '\0');
}

TEST(SecretMemory, SameSecretComparesContentsAndLength)
{
    using namespace std::string_view_literals;
    const struct {
        std::string_view a, b;
        bool same;
    } cases[] = {
        {"", "", true},      {"pw", "pw", true},    {"pw", "pW", false},
        {"pw", "p", false},  {"p", "pw", false},    {"\0"sv, ""sv, false}, // a zero byte is no padding
        {"", "\0"sv, false}, {"p\0"sv, "p", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vorlet::stx::sameSecret(c.a, c.b), c.same)
            << testing::PrintToString(std::string(c.a)) << " vs " << testing::PrintToString(std::string(c.b));
}

} // namespace
