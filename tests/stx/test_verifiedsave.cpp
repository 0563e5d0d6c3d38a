// Vorlet tests — saves that prove themselves: the new file is read back,
// decrypted and compared with the text before it replaces the old one; a
// file damaged between writing and renaming is refused and the old one kept.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "stx/fileio_internal.h"
#include "stx/securetextstream.h"
#include "test_support.h"

namespace {

using namespace testsupport;

// What the hook does to the new file once it is written and flushed: it is
// given the file's path and the writer's descriptor.
using DamageFn = std::function<void(const std::string&, int)>;
DamageFn g_damage;

void damageNewFile(const std::string& path, int fd)
{
    if (g_damage)
        g_damage(path, fd);
}

// Sets the hook for one test and clears it however the test ends.
class DamageBeforeRename {
public:
    explicit DamageBeforeRename(DamageFn damage)
    {
        g_damage = std::move(damage);
        vorlet::stx::detail::setWrittenHook(damageNewFile);
    }
    ~DamageBeforeRename()
    {
        vorlet::stx::detail::setWrittenHook(nullptr);
        g_damage = nullptr;
    }
    DamageBeforeRename(const DamageBeforeRename&) = delete;
    DamageBeforeRename& operator=(const DamageBeforeRename&) = delete;
};

uint64_t sizeOf(const std::string& path)
{
    return std::filesystem::file_size(testdata::fromUtf8(path));
}

// Flips the lowest bit of the byte at offset (from the end when negative).
void flipByte(const std::string& path, int fd, int64_t offset)
{
    const uint64_t at = offset < 0 ? sizeOf(path) - static_cast<uint64_t>(-offset) : static_cast<uint64_t>(offset);
    std::ifstream in(testdata::fromUtf8(path), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(at));
    const int c = in.get();
    ASSERT_NE(c, EOF) << "no byte at " << at;
    testdata::writeAt(fd, at, static_cast<uint8_t>(c ^ 0x01));
}

void resizeFile(const std::string& path, int fd, int64_t delta)
{
    testdata::resizeOpenFile(fd, static_cast<uint64_t>(static_cast<int64_t>(sizeOf(path)) + delta));
}

struct Damage {
    const char* name;
    DamageFn apply;
};

const std::vector<Damage>& damages()
{
    static const std::vector<Damage> list{
        {"a bit of the check block", [](const std::string& p, int fd) { flipByte(p, fd, 3); }},
        {"a bit of the first body block",
         [](const std::string& p, int fd) { flipByte(p, fd, vorlet::stx::kCheckBlockSize); }},
        {"a bit in the middle", [](const std::string& p, int fd) { flipByte(p, fd, 150000); }},
        {"a bit of the last byte", [](const std::string& p, int fd) { flipByte(p, fd, -1); }},
        {"the last byte cut off", [](const std::string& p, int fd) { resizeFile(p, fd, -1); }},
        {"a byte added", [](const std::string& p, int fd) { resizeFile(p, fd, 1); }},
        {"cut inside the check block", [](const std::string&, int fd) { testdata::resizeOpenFile(fd, 20); }},
    };
    return list;
}

Bytes someText(size_t size)
{
    std::mt19937 rng(11);
    return uniformRandomBytes(rng, size);
}

std::string_view view(const Bytes& b)
{
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

TEST(VerifiedSave, AFileDamagedBeforeTheRenameIsRefusedAndTheOldOneKept)
{
    const Bytes oldText = toBytes("the only copy of the user's document");
    const Bytes newText = someText(300000); // past the two-thread pipeline's threshold
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        const std::string path = dir.path("doc.stx");
        ASSERT_EQ(save(path, "pw", oldText), vorlet::stx::SaveStatus::Saved);
        const Bytes before = readFile(path);
        Components k;
        vorlet::stx::SaveStatus status;
        {
            DamageBeforeRename hook(damage.apply);
            status = vorlet::stx::saveDocument(path, "pw", view(newText), k.ciphers, {});
        }
        EXPECT_EQ(status, vorlet::stx::SaveStatus::NotVerified);
        EXPECT_EQ(readFile(path), before) << "the old file was changed";
        EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.stx"}) << "the new file must be removed";
        EXPECT_TRUE(k.allWiped());
    }
}

TEST(VerifiedSave, ANewFileThatDoesNotReadBackIsNotCreated)
{
    TempDir dir;
    const std::string path = dir.path("new.stx");
    Components k;
    DamageBeforeRename hook([](const std::string& p, int fd) { flipByte(p, fd, 40); });
    EXPECT_EQ(vorlet::stx::saveDocument(path, "pw", "a short text", k.ciphers, {}),
              vorlet::stx::SaveStatus::NotVerified);
    EXPECT_TRUE(dir.names().empty());
}

// The same damage without verification goes unnoticed: the check is what
// catches it, and an undamaged save passes it (also an empty text).
TEST(VerifiedSave, OnlyTheCheckTellsAndAnUndamagedFilePasses)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    const Bytes text = someText(70000);
    Components k;
    {
        DamageBeforeRename hook([](const std::string& p, int fd) { flipByte(p, fd, 1000); });
        EXPECT_EQ(vorlet::stx::saveDocument(path, "pw", view(text), k.ciphers, {}, nullptr, false),
                  vorlet::stx::SaveStatus::Saved);
    }
    Bytes back;
    ASSERT_EQ(load(path, "pw", back).status, vorlet::stx::LoadStatus::Loaded);
    EXPECT_NE(back, text);

    for (const Bytes& t : {text, Bytes{}, toBytes("x")}) {
        EXPECT_EQ(vorlet::stx::saveDocument(path, "pw", view(t), k.ciphers, {}), vorlet::stx::SaveStatus::Saved);
        back.clear();
        ASSERT_EQ(load(path, "pw", back).status, vorlet::stx::LoadStatus::Loaded);
        EXPECT_EQ(back, t);
    }
}

// The stream writer's check against a digest: the digest of what was read,
// compared with the body read back.
TEST(VerifiedSave, DigestOfAStreamAgainstTheFileReadBack)
{
    TempDir dir;
    const std::string path = dir.path("stream.stx");
    const Bytes text = someText(1 << 20);
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "intact");
        vorlet::stx::AtomicFile file;
        ASSERT_EQ(file.open(path, false), 0);
        vorlet::stx::MemorySource plain(view(text));
        vorlet::stx::DigestingSource digesting(plain);
        Components k;
        vorlet::stx::writeSecureText("pw", digesting, file, k.ciphers, k.sha);
        uint8_t digest[vorlet::stx::kPlaintextDigestSize];
        uint64_t length = 0;
        digesting.finish(digest, length);
        EXPECT_EQ(length, text.size());
        DamageBeforeRename hook([damaged](const std::string& p, int fd) {
            if (damaged)
                flipByte(p, fd, 500000);
        });
        const auto verify = [&](int fd) { vorlet::stx::verifySecureText(fd, "pw", digest, length); };
        if (damaged) {
            const Bytes before = readFile(path); // the intact file of the first round
            EXPECT_THROW(file.commit(verify), vorlet::stx::VerificationError);
            EXPECT_EQ(dir.names(), std::vector<std::string>{"stream.stx"});
            EXPECT_EQ(readFile(path), before);
        } else {
            EXPECT_NO_THROW(file.commit(verify));
            Bytes back;
            ASSERT_EQ(load(path, "pw", back).status, vorlet::stx::LoadStatus::Loaded);
            EXPECT_EQ(back, text);
        }
    }
}

TEST(VerifiedSave, AnotherPasswordIsRefused)
{
    TempDir dir;
    const std::string path = dir.path("doc.stx");
    ASSERT_EQ(save(path, "pw", toBytes("text")), vorlet::stx::SaveStatus::Saved);
    const int fd = vorlet::stx::openForReading(path);
    ASSERT_GE(fd, 0);
    EXPECT_THROW(vorlet::stx::verifySecureText(fd, "other", "text"), vorlet::stx::VerificationError);
    vorlet::stx::closeFile(fd);
}

} // namespace
