// Vorlet — the rules every cipher component shares, checked on all four:
// properties, key sizes, wiping, and the ECB, CBC and CFB8 modes against a
// plain reference built from single-block ECB calls.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/twofish.h"
#include "testdata.h"

namespace {

using testdata::Bytes;
using testdata::randomBytes;

// Traits gives, for each cipher class, the name, block size in bits, largest key size in bits and
// algorithm id that its properties must report. The primary template has no body, so a cipher type
// without a specialization cannot be used in the suite.
template <class C>
struct Traits;
template <>
struct Traits<TDCP_blowfish> {
    static constexpr const char* name = "Blowfish";
    static constexpr int blockBits = 64, maxKeyBits = 448, id = 5;
};
template <>
struct Traits<TDCP_cast128> {
    static constexpr const char* name = "Cast128";
    static constexpr int blockBits = 64, maxKeyBits = 128, id = 7;
};
template <>
struct Traits<TDCP_twofish> {
    static constexpr const char* name = "Twofish";
    static constexpr int blockBits = 128, maxKeyBits = 256, id = 6;
};
template <>
struct Traits<TDCP_cast256> {
    static constexpr const char* name = "Cast256";
    static constexpr int blockBits = 128, maxKeyBits = 256, id = 15;
};

// True when every byte is 0xFF, the state a new or wiped component shows. An empty span also gives
// true.
bool allFF(std::span<const uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0xFF; });
}

// The message a call raises, or "" when it raises nothing.
template <class F>
std::string messageOf(F&& f)
{
    // Any exception derived from std::exception becomes its what() text, so the tests can compare
    // exact messages. Any other exception leaves this function and fails the test.
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Each test gets a fresh fixture, so the generator starts from the same fixed seed every time and
// the random data is repeatable.
template <class C>
class CipherFramework : public ::testing::Test {
protected:
    // The block size in bytes; each test takes it as its own B.
    static constexpr int kBlockBytes = Traits<C>::blockBits / 8;

    std::mt19937 rng{20261216};
    // This draws from rng, so rng must stay declared above it. 56 bytes is the largest maximum
    // key, 448 bits, so Init of every accepted size reads inside this buffer.
    Bytes key = randomBytes(rng, 56);

    // Reference CBC from the single-block transform, with the tail rule:
    // the last r bytes are XORed with the encryption of the chaining value.
    Bytes referenceCBC(C& c, Bytes cv, const Bytes& in, bool encrypt)
    {
        constexpr int B = kBlockBytes;
        Bytes out(in.size());
        size_t n = in.size() / B, r = in.size() % B;
        for (size_t k = 0; k < n; ++k) {
            Bytes blk(in.begin() + k * B, in.begin() + (k + 1) * B), res(B);
            if (encrypt) {
                for (int i = 0; i < B; ++i)
                    blk[i] ^= cv[i];
                c.EncryptECB(blk.data(), res.data());
                // Encryption chains on the ciphertext block just produced. Decryption, below,
                // chains on the incoming block, which the decrypt path never changes.
                cv = res;
            } else {
                c.DecryptECB(blk.data(), res.data());
                for (int i = 0; i < B; ++i)
                    res[i] ^= cv[i];
                cv = blk;
            }
            std::copy(res.begin(), res.end(), out.begin() + k * B);
        }
        if (r) {
            Bytes pad(B);
            // The tail always uses EncryptECB, even when decrypting, so the tail step undoes
            // itself. The tail never advances cv.
            c.EncryptECB(cv.data(), pad.data());
            for (size_t i = 0; i < r; ++i)
                out[n * B + i] = in[n * B + i] ^ pad[i];
        }
        return out;
    }

    Bytes cv(const C& c) { return Bytes(c.CV().begin(), c.CV().end()); }
};

using CipherTypes = ::testing::Types<TDCP_blowfish, TDCP_cast128, TDCP_twofish, TDCP_cast256>;
// This names each typed instance after its cipher instead of an index in the test output.
class CipherNames {
public:
    template <class C>
    static std::string GetName(int)
    {
        return Traits<C>::name;
    }
};
TYPED_TEST_SUITE(CipherFramework, CipherTypes, CipherNames);

// Assigning bogus values must not change anything: every getter still reports the class value from
// Traits.
TYPED_TEST(CipherFramework, PropertiesAreTheClassValuesAndIgnoreAssignment)
{
    using T = Traits<TypeParam>;
    TypeParam c(nullptr);
    c.SetAlgorithm("Other");
    c.SetBlockSize(1);
    c.SetMaxKeySize(1);
    EXPECT_EQ(c.Algorithm(), T::name);
    EXPECT_EQ(c.BlockSize(), T::blockBits);
    EXPECT_EQ(c.MaxKeySize(), T::maxKeyBits);
    EXPECT_EQ(c.AlgorithmId(), T::id);
}

TYPED_TEST(CipherFramework, NewComponentIsWiped)
{
    TypeParam c(nullptr);
    EXPECT_FALSE(c.Initialized());
    EXPECT_TRUE(allFF(c.KeyMaterial()));
    EXPECT_TRUE(allFF(c.IV()));
    EXPECT_TRUE(allFF(c.CV()));
}

// Every multiple of 8 from 8 to the maximum is accepted, for example 56 sizes for Blowfish and 16
// for CAST-128.
TYPED_TEST(CipherFramework, KeySizeRule)
{
    using T = Traits<TypeParam>;
    TypeParam c(nullptr);
    for (int bits = 8; bits <= T::maxKeyBits; bits += 8) {
        SCOPED_TRACE(bits);
        EXPECT_EQ(messageOf([&] { c.Init(this->key.data(), bits, nullptr); }), "");
        EXPECT_TRUE(c.Initialized());
    }
    // The refused sizes are one byte over the maximum, zero, a negative size, sizes that are not
    // multiples of 8 (9 and 100), and both int32 extremes. Keying with 64 bits first shows that a
    // refusal wipes a component that was keyed.
    for (int bits : {T::maxKeyBits + 8, 0, -8, 9, 100, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(bits);
        c.Init(this->key.data(), 64, nullptr);
        EXPECT_EQ(messageOf([&] { c.Init(this->key.data(), bits, nullptr); }),
                  std::string(T::name) + ": Invalid key size - " + std::to_string(bits));
        // The refused Init wiped the previous key.
        EXPECT_FALSE(c.Initialized());
        EXPECT_TRUE(allFF(c.KeyMaterial()));
        EXPECT_TRUE(allFF(c.IV()));
        uint8_t buf[32] = {};
        EXPECT_EQ(messageOf([&] { c.EncryptCBC(buf, buf, 32); }), std::string(T::name) + ": Not initialized");
    }
}

// A component never keyed and one keyed and then wiped must give the same refusal for every data
// operation. Neither may touch the output buffer or the CV.
TYPED_TEST(CipherFramework, DataOperationsRefuseAWipedComponentAndWriteNothing)
{
    const std::string notInit = std::string(Traits<TypeParam>::name) + ": Not initialized";
    TypeParam fresh(nullptr);
    TypeParam wiped(nullptr);
    wiped.Init(this->key.data(), 64, nullptr);
    wiped.Wipe();
    EXPECT_TRUE(allFF(wiped.KeyMaterial()));
    EXPECT_TRUE(allFF(wiped.CV()));
    for (TypeParam* c : {&fresh, &wiped}) {
        Bytes in(64, 0x11), out(64, 0x22);
        const Bytes untouched = out;
        EXPECT_EQ(messageOf([&] { c->EncryptECB(in.data(), out.data()); }), notInit);
        EXPECT_EQ(messageOf([&] { c->DecryptECB(in.data(), out.data()); }), notInit);
        EXPECT_EQ(messageOf([&] { c->EncryptCBC(in.data(), out.data(), 64); }), notInit);
        EXPECT_EQ(messageOf([&] { c->DecryptCBC(in.data(), out.data(), 64); }), notInit);
        EXPECT_EQ(messageOf([&] { c->EncryptCFB8(in.data(), out.data(), 64); }), notInit);
        EXPECT_EQ(messageOf([&] { c->DecryptCFB8(in.data(), out.data(), 64); }), notInit);
        // Even a count of zero is refused before anything else.
        EXPECT_EQ(messageOf([&] { c->EncryptCBC(in.data(), out.data(), 0); }), notInit);
        EXPECT_EQ(out, untouched);
        EXPECT_TRUE(allFF(c->CV()));
        // Reset and Wipe never fail; Reset copies the 0xFF IV.
        EXPECT_EQ(messageOf([&] {
                      c->Reset();
                      c->Wipe();
                  }),
                  "");
        EXPECT_TRUE(allFF(c->CV()));
    }
}

// A given IV is copied into both IV and CV. With nullptr, the IV is the encryption of an all-0xFF
// block under the new key, which the test rebuilds with EncryptECB.
TYPED_TEST(CipherFramework, InitSetsTheGivenOrTheDefaultIV)
{
    constexpr int B = TestFixture::kBlockBytes;
    TypeParam c(nullptr);
    const Bytes iv = randomBytes(this->rng, B);
    c.Init(this->key.data(), 128, iv.data());
    EXPECT_EQ(Bytes(c.IV().begin(), c.IV().end()), iv);
    EXPECT_EQ(this->cv(c), iv);

    c.Init(this->key.data(), 128, nullptr);
    Bytes ff(B, 0xFF), expected(B);
    c.EncryptECB(ff.data(), expected.data());
    EXPECT_EQ(Bytes(c.IV().begin(), c.IV().end()), expected);
    EXPECT_EQ(this->cv(c), expected);
}

TYPED_TEST(CipherFramework, CBCMatchesTheReferenceForEverySize)
{
    constexpr int B = TestFixture::kBlockBytes;
    TypeParam c(nullptr);
    c.Init(this->key.data(), 128, nullptr);
    // Sizes up to 37 blocks cover every group of an interleaved decryption
    // and every tail length.
    for (int size = 1; size <= 37 * B + B - 1; size += (size < 4 * B ? 1 : 7)) {
        SCOPED_TRACE(size);
        const Bytes plain = randomBytes(this->rng, size);
        const Bytes startCV = this->cv(c);
        const Bytes expect = this->referenceCBC(c, startCV, plain, true);
        Bytes out(size);
        c.EncryptCBC(plain.data(), out.data(), size);
        ASSERT_EQ(out, expect);
        // CV advances over whole blocks only.
        const Bytes lastCV = size >= B ? Bytes(out.begin() + (size / B - 1) * B, out.begin() + (size / B) * B)
                                       : startCV;
        EXPECT_EQ(this->cv(c), lastCV);

        // Decryption, in place, from the same CV.
        const Bytes expectBack = this->referenceCBC(c, startCV, out, false);
        EXPECT_EQ(expectBack, plain);
        Bytes inPlace = out;
        c.Reset();
        TypeParam d(nullptr);
        // A second component keyed with startCV as its IV starts decryption from the same chaining
        // value the encryption used.
        d.Init(this->key.data(), 128, startCV.data());
        d.DecryptCBC(inPlace.data(), inPlace.data(), size);
        ASSERT_EQ(inPlace, plain);
        EXPECT_EQ(this->cv(d), lastCV);
        // Reset puts the CV back to the IV, so each size starts from the same chaining value.
        c.Reset();
    }
}

TYPED_TEST(CipherFramework, CBCTailLeavesCVAndSplitsOnlyAtWholeBlocks)
{
    constexpr int B = TestFixture::kBlockBytes;
    TypeParam c(nullptr);
    c.Init(this->key.data(), 64, nullptr);
    const Bytes iv = this->cv(c);

    // A short call: in XOR the first bytes of EncryptBlock(CV), CV unchanged.
    const Bytes three = {1, 2, 3};
    Bytes out(3), pad(B);
    c.EncryptCBC(three.data(), out.data(), 3);
    c.EncryptECB(iv.data(), pad.data());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[i], three[i] ^ pad[i]);
    EXPECT_EQ(this->cv(c), iv);
    c.DecryptCBC(out.data(), out.data(), 3);
    EXPECT_EQ(out, three);

    // 16 + 5 bytes equal 21 bytes in one call; 5 + 16 do not.
    const Bytes plain = randomBytes(this->rng, 21);
    Bytes whole(21), split(21), wrongSplit(21);
    c.Reset();
    c.EncryptCBC(plain.data(), whole.data(), 21);
    c.Reset();
    c.EncryptCBC(plain.data(), split.data(), 16);
    c.EncryptCBC(plain.data() + 16, split.data() + 16, 5);
    c.Reset();
    c.EncryptCBC(plain.data(), wrongSplit.data(), 5);
    c.EncryptCBC(plain.data() + 5, wrongSplit.data() + 5, 16);
    EXPECT_EQ(split, whole);
    EXPECT_NE(wrongSplit, whole);

    // Zero and negative counts write nothing and leave CV alone.
    c.Reset();
    Bytes untouched(8, 0x5A);
    // The 8-byte buffer is big enough only because nothing may be written at all.
    for (int32_t size : {0, -1, -B, INT32_MIN}) {
        c.EncryptCBC(plain.data(), untouched.data(), size);
        c.DecryptCBC(plain.data(), untouched.data(), size);
        c.EncryptCFB8(plain.data(), untouched.data(), size);
        c.DecryptCFB8(plain.data(), untouched.data(), size);
    }
    EXPECT_EQ(untouched, Bytes(8, 0x5A));
    EXPECT_EQ(this->cv(c), iv);
}

// ECB calls made between CBC calls must not move CV. After Reset the same input, 3-byte tail
// included, must give the same ciphertext.
TYPED_TEST(CipherFramework, ResetRepeatsAndECBLeavesCV)
{
    constexpr int B = TestFixture::kBlockBytes;
    TypeParam c(nullptr);
    c.Init(this->key.data(), 96, nullptr);
    const Bytes plain = randomBytes(this->rng, 5 * B + 3);
    Bytes first(plain.size()), again(plain.size());
    c.EncryptCBC(plain.data(), first.data(), static_cast<int32_t>(plain.size()));
    const Bytes cvAfter = this->cv(c);
    Bytes blk(B);
    c.EncryptECB(plain.data(), blk.data());
    c.DecryptECB(blk.data(), blk.data());
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + B), blk);
    EXPECT_EQ(this->cv(c), cvAfter);
    c.Reset();
    c.EncryptCBC(plain.data(), again.data(), static_cast<int32_t>(plain.size()));
    EXPECT_EQ(again, first);
}

TYPED_TEST(CipherFramework, CFB8MatchesTheReferenceAndRoundTrips)
{
    constexpr int B = TestFixture::kBlockBytes;
    TypeParam c(nullptr);
    c.Init(this->key.data(), 128, nullptr);
    const Bytes plain = randomBytes(this->rng, 3 * B + 5);
    const int32_t n = static_cast<int32_t>(plain.size());

    // Reference: a shift register fed with ciphertext bytes.
    Bytes reg = this->cv(c), expect(n), pad(B);
    for (int32_t j = 0; j < n; ++j) {
        c.EncryptECB(reg.data(), pad.data());
        expect[j] = plain[j] ^ pad[0];
        reg.erase(reg.begin());
        reg.push_back(expect[j]);
    }
    Bytes enc = plain;
    c.EncryptCFB8(enc.data(), enc.data(), n); // in place
    EXPECT_EQ(enc, expect);
    const Bytes cvEnc = this->cv(c);
    EXPECT_EQ(cvEnc, reg);

    c.Reset();
    Bytes dec(n);
    c.DecryptCFB8(enc.data(), dec.data(), n);
    EXPECT_EQ(dec, plain);
    EXPECT_EQ(this->cv(c), cvEnc);
}

TYPED_TEST(CipherFramework, DestroyingAKeyedComponentWipesIt)
{
    // Placement new with an explicit destructor call keeps the memory alive after the object ends,
    // so the bytes the spans point to can still be read afterwards.
    alignas(TypeParam) unsigned char storage[sizeof(TypeParam)];
    auto* c = new (storage) TypeParam(nullptr);
    c->Init(this->key.data(), 64, nullptr);
    const auto keyMaterial = c->KeyMaterial();
    const auto iv = c->IV();
    // Without this guard the later all-0xFF check would prove nothing.
    ASSERT_FALSE(allFF(keyMaterial));
    const uint8_t* keyBytes = keyMaterial.data();
    const uint8_t* ivBytes = iv.data();
    const size_t keySize = keyMaterial.size();
    c->~TypeParam();
    // The storage still exists; what the component left in it is all 0xFF.
    EXPECT_TRUE(allFF({keyBytes, keySize}));
    EXPECT_TRUE(allFF({ivBytes, iv.size()}));
}

// A component made with an owner is counted by it. Deleting one first unlinks it, and destroying
// the owner deletes the rest, which is why the Twofish pointer is not kept.
TEST(ComponentBase, OwnerDestroysItsComponents)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* bf = new TDCP_blowfish(owner.get());
    new TDCP_twofish(owner.get());
    EXPECT_EQ(bf->Owner(), owner.get());
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete bf; // destroyed first: unlinks itself
    EXPECT_EQ(owner->ComponentCount(), 1);
    owner.reset(); // destroys the Twofish component (checked by the sanitizer build)
}

TEST(BitRoutines, RotationsSwapAndXor)
{
    const uint32_t v = 0x12345678;
    // Counts that are multiples of 32 leave the value unchanged, and 36 acts like 4. For example,
    // 0x12345678 rotated left by 8 is 0x34567812.
    for (uint8_t count : {0, 32, 64, 96})
        EXPECT_EQ(RotateLeft32(v, count), v);
    EXPECT_EQ(RotateLeft32(v, 8), 0x34567812u);
    EXPECT_EQ(RotateLeft32(v, 36), RotateLeft32(v, 4));
    EXPECT_EQ(RotateRight32(v, 8), 0x78123456u);
    EXPECT_EQ(RotateRight32(RotateLeft32(v, 13), 13), v);
    EXPECT_EQ(SwapBytes32(v), 0x78563412u);

    std::mt19937 rng(7);
    const Bytes a = randomBytes(rng, 37), b = randomBytes(rng, 37);
    Bytes dest = a;
    // Here the destination aliases the first source. Afterwards, zero and negative counts must
    // write nothing.
    XorBuffers(dest.data(), b.data(), dest.data(), 37); // dest aliases a
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(dest[i], a[i] ^ b[i]);
    const Bytes before = dest;
    XorBuffers(a.data(), b.data(), dest.data(), 0);
    XorBuffers(a.data(), b.data(), dest.data(), -5);
    EXPECT_EQ(dest, before);
}

} // namespace
