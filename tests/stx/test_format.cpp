// Vorlet tests — the secure text file format: cross-checked both ways
// against an independent implementation over many lengths and passwords,
// frozen known answers, the sizes that matter, and the cascade's cutting
// into pieces and threads.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "reference_stx.h"
#include "stx/cascade.h"
#include "stx/securetextstream.h"
#include "test_support.h"
#include "testdata.h"

namespace {

using namespace testsupport;

// What writeSecureText makes of text, in memory.
Bytes writeToMemory(const std::string& password, const Bytes& text, const stx::ProcessEvents& events = {})
{
    Components k;
    stx::MemorySource source(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    VectorSink sink;
    stx::writeSecureText(password, source, sink, k.ciphers, k.sha, events);
    EXPECT_TRUE(k.allWiped());
    return sink.bytes;
}

// What SecureTextReader makes of a file in memory; nothing for a wrong password.
std::optional<Bytes> readFromMemory(const std::string& password, const Bytes& file)
{
    Components k;
    stx::MemorySource source(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    stx::SecureTextReader reader(source, k.ciphers, k.sha);
    const std::vector<std::string> passwords{password};
    if (reader.open(passwords) != 0) {
        EXPECT_TRUE(k.allWiped());
        return std::nullopt;
    }
    Bytes text;
    reader.readBody([&](std::span<const uint8_t> p) { text.insert(text.end(), p.begin(), p.end()); });
    EXPECT_TRUE(k.allWiped());
    return text;
}

const std::vector<std::string>& passwords()
{
    static const std::vector<std::string> list = {
        "",
        "a",
        "Password",
        "pASSWORD",
        "Gr\xC3\xBC\xC3\x9F" "e",     // UTF-8
        "Gr\xFC\xDF" "e",             // Windows-1252
        std::string("nul\0inside", 10), // a zero byte is an ordinary byte
        std::string(300, 'x'),          // longer than a SHA-1 block
    };
    return list;
}

// Lengths around both block sizes, the 8192-byte chunk, the two-thread
// pipeline's threshold (128 KiB) and the 4 MiB work buffer.
const std::vector<size_t> LENGTHS = {0,    1,    5,     7,     8,      9,      15,     16,
                                     17,   23,   24,    31,    32,     33,     100,    8191,
                                     8192, 8193, 16389, 24587, 131072, 131087, 300007, 4194304 + 37};

TEST(Format, MatchesIndependentImplementationBothWays)
{
    std::mt19937 rng(20240601);
    for (size_t length : LENGTHS) {
        const Bytes text = uniformRandomBytes(rng, length);
        // Every password on the short texts; two on the long ones, to keep
        // the run short.
        const size_t count = length > 20000 ? 2 : passwords().size();
        for (size_t p = 0; p < count; ++p) {
            const std::string& password = passwords()[(p + length) % passwords().size()];
            SCOPED_TRACE("length " + std::to_string(length) + ", password #" + std::to_string(p));

            const Bytes ours = writeToMemory(password, text);
            const Bytes theirs = reference::encryptFile(password, text);
            ASSERT_EQ(ours.size(), 32 + length);
            ASSERT_TRUE(ours == theirs);

            const auto decryptedByThem = reference::decryptFile(password, ours);
            ASSERT_TRUE(decryptedByThem && *decryptedByThem == text);
            const auto decryptedByUs = readFromMemory(password, theirs);
            ASSERT_TRUE(decryptedByUs && *decryptedByUs == text);
        }
    }
}

TEST(Format, ReaderRejectsEveryOtherPasswordOfTheSet)
{
    const Bytes text = toBytes("Dear diary,\r\n");
    for (const auto& right : passwords()) {
        const Bytes file = reference::encryptFile(right, text);
        for (const auto& other : passwords()) {
            if (other != right) {
                EXPECT_FALSE(readFromMemory(other, file)) << "opened with a wrong password";
            }
        }
    }
}

// Files frozen from the independent implementation, so that the format
// cannot drift even if both implementations were changed alike. Each record:
// password, text and file in hexadecimal.
TEST(Format, KnownAnswers)
{
    int records = 0;
    for (const auto& record : testdata::readRecords("stx.vec")) {
        SCOPED_TRACE(record.text("Name"));
        const Bytes password = record.hex("Password");
        const Bytes text = record.hex("Text");
        const Bytes file = record.hex("File");
        EXPECT_EQ(writeToMemory(toString(password), text), file);
        const auto back = readFromMemory(toString(password), file);
        EXPECT_TRUE(back && *back == text);
        ++records;
    }
    EXPECT_GE(records, 4);
}

TEST(Format, FileSizeIsTextPlusCheckBlockAndDependsOnPasswordAlone)
{
    // The check block alone for an empty text; then 37 and 8224 bytes.
    for (size_t length : {size_t(0), size_t(5), size_t(8192)})
        EXPECT_EQ(writeToMemory("pw", Bytes(length, 'a')).size(), 32 + length);

    const Bytes a = writeToMemory("pw", toBytes("first text"));
    const Bytes b = writeToMemory("pw", toBytes("other text, longer"));
    const Bytes c = writeToMemory("Pw", toBytes("first text"));
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 32, b.begin())) << "same password, same check block";
    EXPECT_FALSE(std::equal(a.begin(), a.begin() + 32, c.begin())) << "case must matter";
    EXPECT_EQ(a, writeToMemory("pw", toBytes("first text"))) << "saving twice gives identical files";
}

TEST(Format, EventsAfterEveryChunkAndAfterTheEmptyLastPass)
{
    const std::vector<std::pair<size_t, int>> cases = {
        {0, 1}, {5, 1}, {8191, 1}, {8192, 2}, {8193, 2}, {16384, 3}, {5 * 8192 + 1, 6}};
    for (const auto& [length, expected] : cases) {
        int events = 0;
        writeToMemory("pw", Bytes(length, 'x'), [&] { ++events; });
        EXPECT_EQ(events, expected) << "length " << length;
    }
}

// Any cutting into pieces that are multiples of 16 bytes, and either thread
// count, gives one pass per layer over the whole body.
TEST(Cascade, PiecesAndThreadsGiveTheSameBytes)
{
    std::mt19937 rng(7);
    for (size_t length : {size_t(40), size_t(8192 * 3 + 5), size_t(600000 + 9), size_t(1 << 20)}) {
        const Bytes text = uniformRandomBytes(rng, length);
        const Bytes expected = reference::encryptFile("cut", text);
        for (int threads : {1, 2}) {
            for (int trial = 0; trial < 3; ++trial) {
                SCOPED_TRACE("length " + std::to_string(length) + ", threads " + std::to_string(threads) +
                             ", trial " + std::to_string(trial));
                // Random cut points on 16-byte boundaries, the last piece takes the rest.
                std::vector<size_t> cuts;
                for (size_t at = 0; at < length;) {
                    const size_t step = 16 * std::uniform_int_distribution<size_t>(0, length / 16 / 2 + 1)(rng);
                    at = std::min(length, at + step);
                    cuts.push_back(at);
                }
                Components k;
                Bytes body = text;
                {
                    stx::Cascade cascade(k.ciphers);
                    cascade.setThreads(threads);
                    uint8_t check[32];
                    cascade.key("cut", k.sha, check);
                    ASSERT_TRUE(std::equal(check, check + 32, expected.begin()));
                    size_t from = 0;
                    for (size_t to : cuts) {
                        cascade.encrypt({body.data() + from, to - from});
                        from = to;
                    }
                    ASSERT_TRUE(std::equal(body.begin(), body.end(), expected.begin() + 32));

                    cascade.key("cut", k.sha, check);
                    from = 0;
                    for (size_t to : cuts) {
                        cascade.decrypt({body.data() + from, to - from});
                        from = to;
                    }
                    ASSERT_TRUE(body == text);
                }
                EXPECT_TRUE(k.allWiped());
            }
        }
    }
}

// A source that gives short reads of random length and does not say how
// long it is, as a pipe does; it may fail after a given number of bytes.
class TrickleSource final : public stx::ByteSource {
public:
    TrickleSource(const Bytes& bytes, unsigned seed, size_t failAfter = SIZE_MAX)
        : m_bytes(bytes), m_rng(seed), m_failAfter(failAfter)
    {
    }
    size_t read(uint8_t* buffer, size_t max) override
    {
        if (m_at >= m_failAfter)
            throw stx::IoError(stx::ioErrorCode(EIO), EIO);
        const size_t n = std::min({max, m_bytes.size() - m_at, std::uniform_int_distribution<size_t>(1, 70000)(m_rng)});
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return n;
    }

private:
    const Bytes& m_bytes;
    std::mt19937 m_rng;
    size_t m_failAfter;
    size_t m_at = 0;
};

TEST(Cascade, StreamsGiveTheSameBytesWhateverTheReads)
{
    std::mt19937 rng(17);
    for (size_t length : {size_t(0), size_t(5), size_t(100000), size_t((1 << 20) + 3),
                          size_t((9 << 20) + 1)}) {
        const Bytes text = uniformRandomBytes(rng, length);
        const Bytes file = reference::encryptFile("stream", text);
        for (int threads : {1, 2}) {
            SCOPED_TRACE("length " + std::to_string(length) + ", threads " + std::to_string(threads));
            Components k;
            stx::Cascade cascade(k.ciphers);
            cascade.setThreads(threads);
            uint8_t check[32];
            cascade.key("stream", k.sha, check);
            Bytes out;
            TrickleSource plain(text, 1);
            EXPECT_EQ(cascade.encryptStream(plain, [&](const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); }),
                      length);
            ASSERT_TRUE(std::equal(out.begin(), out.end(), file.begin() + 32) && out.size() == length);

            cascade.key("stream", k.sha, check);
            const Bytes body(file.begin() + 32, file.end());
            TrickleSource cipher(body, 2);
            out.clear();
            cascade.decryptStream(cipher, [&](const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); });
            ASSERT_TRUE(out == text);
        }
    }
}

// A failing read or write ends the stream with its error, on either
// thread, without hanging; what was written before stays in order.
TEST(Cascade, StreamFailuresComeOut)
{
    std::mt19937 rng(23);
    const Bytes text = uniformRandomBytes(rng, 6 << 20);
    for (int threads : {1, 2}) {
        Components k;
        stx::Cascade cascade(k.ciphers);
        cascade.setThreads(threads);
        uint8_t check[32];
        cascade.key("x", k.sha, check);
        TrickleSource failing(text, 3, 2 << 20);
        size_t written = 0;
        try {
            cascade.encryptStream(failing, [&](const uint8_t*, size_t n) { written += n; });
            ADD_FAILURE() << "no error";
        } catch (const stx::IoError& e) {
            EXPECT_EQ(e.systemError(), EIO);
        }
        EXPECT_LE(written, size_t(2 << 20));

        cascade.key("x", k.sha, check);
        TrickleSource source(text, 4);
        written = 0;
        EXPECT_THROW(cascade.encryptStream(source,
                                           [&](const uint8_t*, size_t n) {
                                               written += n;
                                               if (written > (1 << 20))
                                                   throw std::runtime_error("disk gone");
                                           }),
                     std::runtime_error);
    }
}

TEST(Cascade, RefusesMisuse)
{
    Components k;
    stx::Cascade cascade(k.ciphers);
    uint8_t data[48] = {};
    EXPECT_THROW(cascade.encrypt(data), std::logic_error) << "before key()";
    uint8_t check[32];
    cascade.key("pw", k.sha, check);
    cascade.encrypt({data, 5});
    // A partial block ends the body: anything after it would not chain.
    EXPECT_THROW(cascade.encrypt({data, 16}), std::logic_error);
    EXPECT_NO_THROW(cascade.encrypt({data, 0}));
}

TEST(Cascade, CheckBlockComparisonLooksAtEveryByte)
{
    uint8_t a[32], b[32];
    std::memset(a, 0x5A, 32);
    for (int i = 0; i < 32; ++i) {
        std::memcpy(b, a, 32);
        EXPECT_TRUE(stx::checkBlocksEqual(a, b));
        b[i] ^= 0x80;
        EXPECT_FALSE(stx::checkBlocksEqual(a, b)) << "byte " << i;
    }
}

} // namespace
