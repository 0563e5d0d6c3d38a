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
Bytes writeToMemory(const std::string& password, const Bytes& text, const vorlet::stx::ProcessEvents& events = {})
{
    Components k;
    vorlet::stx::MemorySource source(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    VectorSink sink;
    vorlet::stx::writeSecureText(password, source, sink, k.ciphers, k.sha, events);
    EXPECT_TRUE(k.allWiped());
    return sink.bytes;
}

// What SecureTextReader makes of a file in memory; nothing for a wrong password.
std::optional<Bytes> readFromMemory(const std::string& password, const Bytes& file)
{
    Components k;
    vorlet::stx::MemorySource source(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    vorlet::stx::SecureTextReader reader(source, k.ciphers, k.sha);
    const std::vector<vorlet::stx::SecretString> passwords{vorlet::stx::SecretString(password)};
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
        "Gr\xC3\xBC\xC3\x9F"
        "e", // UTF-8
        "Gr\xFC\xDF"
        "e",                            // Windows-1252
        std::string("nul\0inside", 10), // a zero byte is an ordinary byte
        std::string(300, 'x'),          // longer than a SHA-1 block
    };
    return list;
}

// Lengths around both block sizes, the 8192-byte chunk, the two-thread
// pipeline's threshold (128 KiB) and the 4 MiB work buffer.
const std::vector<size_t> LENGTHS = {0,  1,  5,   7,    8,    9,    15,    16,    17,     23,     24,     31,
                                     32, 33, 100, 8191, 8192, 8193, 16389, 24587, 131072, 131087, 300007, 4194304 + 37};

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
    const std::vector<std::pair<size_t, int>> cases = {{0, 1},    {5, 1},     {8191, 1},        {8192, 2},
                                                       {8193, 2}, {16384, 3}, {5 * 8192 + 1, 6}};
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
                SCOPED_TRACE("length " + std::to_string(length) + ", threads " + std::to_string(threads) + ", trial " +
                             std::to_string(trial));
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
                    vorlet::stx::Cascade cascade(k.ciphers);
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
class TrickleSource final : public vorlet::stx::ByteSource {
public:
    TrickleSource(const Bytes& bytes, unsigned seed, size_t failAfter = SIZE_MAX)
        : m_bytes(bytes), m_rng(seed), m_failAfter(failAfter)
    {
    }
    size_t read(uint8_t* buffer, size_t max) override
    {
        if (m_at >= m_failAfter)
            throw vorlet::stx::IoError(vorlet::stx::ioErrorCode(EIO), EIO);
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
    for (size_t length : {size_t(0), size_t(5), size_t(100000), size_t((1 << 20) + 3), size_t((9 << 20) + 1)}) {
        const Bytes text = uniformRandomBytes(rng, length);
        const Bytes file = reference::encryptFile("stream", text);
        for (int threads : {1, 2}) {
            SCOPED_TRACE("length " + std::to_string(length) + ", threads " + std::to_string(threads));
            Components k;
            vorlet::stx::Cascade cascade(k.ciphers);
            cascade.setThreads(threads);
            uint8_t check[32];
            cascade.key("stream", k.sha, check);
            Bytes out;
            TrickleSource plain(text, 1);
            EXPECT_EQ(
                cascade.encryptStream(plain, [&](const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); }),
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

// Two threads decrypt segments of 32 KiB side by side, each from chaining
// values recomputed from the ciphertext before it. Keyed from random
// passwords, over pieces after pieces (a short first piece, so that the long
// ones start from chaining values other than the IVs) of lengths on and
// around the segments and the second thread's threshold (512 KiB), and every
// tail length at the end: the bytes are one thread's, which are the
// independent implementation's, and after every piece the components hold
// one thread's chaining values.
TEST(Cascade, TwoThreadDecryptionMatchesOneThread)
{
    constexpr size_t SEGMENT = 32 * 1024;
    const std::vector<size_t> longPieces = {16 * SEGMENT,      16 * SEGMENT + 16, 17 * SEGMENT - 16,
                                            20 * SEGMENT + 48, 33 * SEGMENT + 64, 17 * SEGMENT - 64};
    std::mt19937 rng(41);
    for (int trial = 0; trial < 16; ++trial) {
        const std::string password = "two threads " + std::to_string(rng());
        std::vector<size_t> pieces;
        if (trial % 2 == 1)
            pieces.push_back(16 * std::uniform_int_distribution<size_t>(1, 40)(rng));
        pieces.push_back(trial < 12
                             ? longPieces[trial % longPieces.size()]
                             : 16 * std::uniform_int_distribution<size_t>(16 * SEGMENT / 16, 40 * SEGMENT / 16)(rng));
        if (trial % 3 == 0)
            pieces.push_back(16 * std::uniform_int_distribution<size_t>(16 * SEGMENT / 16, 24 * SEGMENT / 16)(rng));
        pieces.back() += static_cast<size_t>(trial); // every tail length once
        size_t length = 0;
        for (size_t n : pieces)
            length += n;
        SCOPED_TRACE("trial " + std::to_string(trial) + ", length " + std::to_string(length));
        const Bytes text = uniformRandomBytes(rng, length);
        const Bytes file = reference::encryptFile(password, text);

        Components one;
        Components two;
        vorlet::stx::Cascade cascadeOne(one.ciphers);
        vorlet::stx::Cascade cascadeTwo(two.ciphers);
        cascadeOne.setThreads(1);
        cascadeTwo.setThreads(2);
        uint8_t check[32];
        cascadeOne.key(password, one.sha, check);
        cascadeTwo.key(password, two.sha, check);
        Bytes bodyOne(file.begin() + 32, file.end());
        Bytes bodyTwo = bodyOne;
        size_t from = 0;
        for (size_t n : pieces) {
            cascadeOne.decrypt({bodyOne.data() + from, n});
            cascadeTwo.decrypt({bodyTwo.data() + from, n});
            ASSERT_TRUE(std::equal(bodyOne.begin() + from, bodyOne.begin() + from + n, bodyTwo.begin() + from))
                << "piece of " << n << " at " << from;
            ASSERT_EQ(chainingValues(one), chainingValues(two)) << "piece of " << n << " at " << from;
            from += n;
        }
        ASSERT_TRUE(bodyOne == text);
    }
}

// The same for streams of unknown length, which run on two threads however
// short they are: bodies shorter than one segment with every tail length,
// bodies on and around segment boundaries, and one longer than the ring of
// buffers. Both stream after a short piece, and the components end with one
// thread's chaining values.
TEST(Cascade, TwoThreadStreamDecryptionMatchesOneThread)
{
    constexpr size_t SEGMENT = 32 * 1024;
    std::vector<size_t> lengths;
    for (size_t positions : {size_t(0), size_t(1), size_t(3), size_t(4), size_t(5)})
        for (size_t tail = 0; tail < 16; ++tail)
            lengths.push_back(16 * positions + tail);
    for (size_t at : {SEGMENT - 64, SEGMENT - 16, SEGMENT, SEGMENT + 16, SEGMENT + 64, 3 * SEGMENT})
        for (size_t tail : {size_t(0), size_t(1), size_t(9), size_t(15)})
            lengths.push_back(at + tail);
    lengths.push_back((5 << 20) + 48 + 7);
    std::mt19937 rng(43);
    for (size_t length : lengths) {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::string password = "stream " + std::to_string(rng());
        const size_t first = 16 * std::uniform_int_distribution<size_t>(0, 9)(rng);
        const Bytes text = uniformRandomBytes(rng, first + length);
        const Bytes file = reference::encryptFile(password, text);
        const Bytes body(file.begin() + 32 + static_cast<ptrdiff_t>(first), file.end());
        Bytes chains[2];
        for (int threads : {1, 2}) {
            Components k;
            vorlet::stx::Cascade cascade(k.ciphers);
            cascade.setThreads(threads);
            uint8_t check[32];
            cascade.key(password, k.sha, check);
            Bytes start(file.begin() + 32, file.begin() + 32 + static_cast<ptrdiff_t>(first));
            cascade.decrypt(start);
            TrickleSource source(body, static_cast<unsigned>(length));
            Bytes out = start;
            cascade.decryptStream(source, [&](const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); });
            ASSERT_TRUE(out == text) << threads << " threads";
            chains[threads - 1] = chainingValues(k);
        }
        ASSERT_EQ(chains[0], chains[1]);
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
        vorlet::stx::Cascade cascade(k.ciphers);
        cascade.setThreads(threads);
        uint8_t check[32];
        cascade.key("x", k.sha, check);
        TrickleSource failing(text, 3, 2 << 20);
        size_t written = 0;
        try {
            cascade.encryptStream(failing, [&](const uint8_t*, size_t n) { written += n; });
            ADD_FAILURE() << "no error";
        } catch (const vorlet::stx::IoError& e) {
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
    vorlet::stx::Cascade cascade(k.ciphers);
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
        EXPECT_TRUE(vorlet::stx::checkBlocksEqual(a, b));
        b[i] ^= 0x80;
        EXPECT_FALSE(vorlet::stx::checkBlocksEqual(a, b)) << "byte " << i;
    }
}

} // namespace
