// Vorlet — the published known answers of the four cipher components, read
// from their files in tests/data and run through one body, and the rule that
// keying again leaves exactly the state of a fresh component.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/twofish.h"
#include "testdata.h"
#include "transforms.h"

namespace {

using testdata::bitsOf;
using testdata::Bytes;
using testdata::randomBytes;
using testdata::toBytes;

// What each cipher's file holds: the number of records of each mode, and the
// one group of its own that a test of that cipher alone reads ("" for none).
// rekeyBits are the key sizes of the re-keying test, the second shorter than
// the first so that a trace of the longer key would show.
struct Blowfish {
    using Cipher = TDCP_blowfish;
    static constexpr const char* name = "Blowfish";
    static constexpr const char* file = "blowfish.vec";
    // 34 ECB records with 64-bit keys and 24 with keys of 1 to 24 bytes.
    static constexpr int ecb = 58, cbc = 1, defaultIv = 1;
    static constexpr const char* ownGroup = "";
    static constexpr int firstBits = 256, secondBits = 192;
    // The four S-boxes and the P-array.
    static constexpr size_t keyMaterialBytes = 4 * 256 * 4 + 18 * 4;
    static void prepare(TDCP_blowfish&) { }
};

// The Blowfish records again through the portable block transform, which the
// component takes where the processor lacks BMI1.
struct BlowfishPortable : Blowfish {
    static constexpr const char* name = "BlowfishPortable";
    static void prepare(TDCP_blowfish& bf) { TransformSelector::usePortable(bf); }
};

struct Cast128 {
    using Cipher = TDCP_cast128;
    static constexpr const char* name = "Cast128";
    static constexpr const char* file = "cast128.vec";
    static constexpr int ecb = 4, cbc = 0, defaultIv = 1;
    static constexpr const char* ownGroup = "maintenance";
    // From a 16-round key to a 12-round one.
    static constexpr int firstBits = 128, secondBits = 40;
    // 16 masking and 16 rotation subkeys.
    static constexpr size_t keyMaterialBytes = 32 * 4;
    static void prepare(TDCP_cast128&) { }
};

// The CAST-128 records again through the portable decryption kernel, which
// the component takes where the processor lacks BMI2.
struct Cast128Portable : Cast128 {
    static constexpr const char* name = "Cast128Portable";
    static void prepare(TDCP_cast128& c) { TransformSelector::usePortable(c); }
};

struct Twofish {
    using Cipher = TDCP_twofish;
    static constexpr const char* name = "Twofish";
    static constexpr const char* file = "twofish.vec";
    static constexpr int ecb = 11, cbc = 0, defaultIv = 1;
    static constexpr const char* ownGroup = "chain";
    // The longer key uses more S-box key words than the shorter one.
    static constexpr int firstBits = 256, secondBits = 128;
    // 40 subkeys, 4 S-box key words and the four key-dependent S-boxes.
    static constexpr size_t keyMaterialBytes = (40 + 4 + 4 * 256) * 4;
    static void prepare(TDCP_twofish&) { }
};

// The Twofish records again through the portable decryption, which the
// component takes where the processor lacks BMI2.
struct TwofishPortable : Twofish {
    static constexpr const char* name = "TwofishPortable";
    static void prepare(TDCP_twofish& c) { TransformSelector::usePortable(c); }
};

struct Cast256 {
    using Cipher = TDCP_cast256;
    static constexpr const char* name = "Cast256";
    static constexpr const char* file = "cast256.vec";
    static constexpr int ecb = 3, cbc = 0, defaultIv = 2;
    static constexpr const char* ownGroup = "";
    static constexpr int firstBits = 256, secondBits = 160;
    // Rotation and masking subkeys, four of each for each of 12 quad-rounds.
    static constexpr size_t keyMaterialBytes = 2 * 12 * 4 * 4;
    static void prepare(TDCP_cast256&) { }
};

// The CAST-256 records again through the portable CBC decryption kernel,
// which the component takes where the processor lacks BMI2.
struct Cast256Portable : Cast256 {
    static constexpr const char* name = "Cast256Portable";
    static void prepare(TDCP_cast256& c) { TransformSelector::usePortable(c); }
};

class CipherNames {
public:
    template <class T>
    static std::string GetName(int)
    {
        return T::name;
    }
};

bool allFF(std::span<const uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0xFF; });
}

template <class T>
class KnownAnswers : public ::testing::Test {
};
using KnownAnswerTypes = ::testing::Types<Blowfish, BlowfishPortable, Cast128, Cast128Portable, Twofish,
                                          TwofishPortable, Cast256, Cast256Portable>;
TYPED_TEST_SUITE(KnownAnswers, KnownAnswerTypes, CipherNames);

// Every record of the cipher's file, on one component keyed anew for each:
// ECB in both directions, out of place and in place; CBC from the given IV,
// then from the same IV after Reset back, out of place and in place; the IV
// and CV that Init derives when given none, and takes as given otherwise.
TYPED_TEST(KnownAnswers, EveryRecordBothDirectionsOutOfPlaceAndInPlace)
{
    using Cipher = typename TypeParam::Cipher;
    constexpr size_t B = Cipher::kBlockBytes;
    int ecb = 0, cbc = 0, defaultIv = 0;
    Cipher c(nullptr);
    TypeParam::prepare(c);
    for (const auto& r : testdata::readRecords(TypeParam::file)) {
        SCOPED_TRACE(std::string(TypeParam::file) + " line " + std::to_string(r.line) + ", [" + r.group + "] " +
                     r.source);
        if (r.group == "ecb") {
            ++ecb;
            const Bytes key = r.hex("Key");
            const Bytes plain = r.hex("Plain");
            const Bytes cipher = r.hex("Cipher");
            ASSERT_EQ(plain.size(), B);
            c.Init(key.data(), bitsOf(key), nullptr);
            Bytes out(B);
            c.EncryptECB(plain.data(), out.data());
            EXPECT_EQ(out, cipher);
            c.DecryptECB(cipher.data(), out.data());
            EXPECT_EQ(out, plain);
            Bytes inPlace = plain;
            c.EncryptECB(inPlace.data(), inPlace.data());
            EXPECT_EQ(inPlace, cipher);
            c.DecryptECB(inPlace.data(), inPlace.data());
            EXPECT_EQ(inPlace, plain);
            // The cipher block repeated as a CBC ciphertext from a zero IV,
            // long enough for the multi-block decryption and a remainder:
            // the first block decrypts to plain, every later one to
            // plain ^ cipher. Out of place, then in place.
            constexpr size_t runBlocks = 19;
            const Bytes zeroIv(B, 0);
            Bytes run, expected;
            for (size_t k = 0; k < runBlocks; ++k) {
                run.insert(run.end(), cipher.begin(), cipher.end());
                for (size_t i = 0; i < B; ++i)
                    expected.push_back(static_cast<uint8_t>(k == 0 ? plain[i] : plain[i] ^ cipher[i]));
            }
            c.Init(key.data(), bitsOf(key), zeroIv.data());
            Bytes decrypted(run.size());
            c.DecryptCBC(run.data(), decrypted.data(), static_cast<int32_t>(run.size()));
            EXPECT_EQ(decrypted, expected);
            c.Reset();
            c.DecryptCBC(run.data(), run.data(), static_cast<int32_t>(run.size()));
            EXPECT_EQ(run, expected);
        } else if (r.group == "cbc") {
            ++cbc;
            const Bytes key = r.hex("Key");
            const Bytes iv = r.hex("IV");
            const Bytes plain = r.hex("Plain");
            const Bytes cipher = r.hex("Cipher");
            ASSERT_EQ(iv.size(), B);
            ASSERT_EQ(plain.size() % B, 0u);
            const auto size = static_cast<int32_t>(plain.size());
            c.Init(key.data(), bitsOf(key), iv.data());
            Bytes out(plain.size());
            c.EncryptCBC(plain.data(), out.data(), size);
            EXPECT_EQ(out, cipher);
            c.Reset();
            c.DecryptCBC(cipher.data(), out.data(), size);
            EXPECT_EQ(out, plain);
            Bytes inPlace = plain;
            c.Reset();
            c.EncryptCBC(inPlace.data(), inPlace.data(), size);
            EXPECT_EQ(inPlace, cipher);
            c.Reset();
            c.DecryptCBC(inPlace.data(), inPlace.data(), size);
            EXPECT_EQ(inPlace, plain);
        } else if (r.group == "default-iv") {
            ++defaultIv;
            const Bytes key = r.hex("Key");
            c.Init(key.data(), bitsOf(key), nullptr);
            EXPECT_EQ(toBytes(c.IV()), r.hex("IV"));
            EXPECT_EQ(toBytes(c.CV()), r.hex("IV"));
            // An IV given to Init is taken as it is, in both IV and CV.
            Bytes given(B);
            for (size_t i = 0; i < B; ++i)
                given[i] = static_cast<uint8_t>(0x11 * i + 0x0F);
            c.Init(key.data(), bitsOf(key), given.data());
            EXPECT_EQ(toBytes(c.IV()), given);
            EXPECT_EQ(toBytes(c.CV()), given);
        } else if (r.group != TypeParam::ownGroup) {
            ADD_FAILURE() << "unknown group";
        }
    }
    EXPECT_EQ(ecb, TypeParam::ecb);
    EXPECT_EQ(cbc, TypeParam::cbc);
    EXPECT_EQ(defaultIv, TypeParam::defaultIv);
}

template <class T>
class Rekeying : public ::testing::Test {
};
using RekeyingTypes = ::testing::Types<Blowfish, Cast128, Twofish, Cast256>;
TYPED_TEST_SUITE(Rekeying, RekeyingTypes, CipherNames);

// A second Init, after a longer key and after CBC moved the chaining value
// away from the IV, leaves exactly the key material, IV and CV of a fresh
// component keyed once (the initial tables are copied in anew each time), and
// so the same ciphertext. Wipe then returns to the all-0xFF state of a new
// component.
TYPED_TEST(Rekeying, SecondInitEqualsAFreshComponentAndWipeClearsIt)
{
    using Cipher = typename TypeParam::Cipher;
    std::mt19937 rng(0x2417u);
    const Bytes firstKey = randomBytes(rng, TypeParam::firstBits / 8);
    const Bytes secondKey = randomBytes(rng, TypeParam::secondBits / 8);
    const Bytes plain = randomBytes(rng, 64);
    const auto size = static_cast<int32_t>(plain.size());

    Cipher reused(nullptr), fresh(nullptr);
    EXPECT_EQ(reused.KeyMaterial().size(), TypeParam::keyMaterialBytes);
    reused.Init(firstKey.data(), TypeParam::firstBits, nullptr);
    Bytes moved(plain.size());
    reused.EncryptCBC(plain.data(), moved.data(), size);
    reused.Init(secondKey.data(), TypeParam::secondBits, nullptr);
    fresh.Init(secondKey.data(), TypeParam::secondBits, nullptr);
    EXPECT_EQ(toBytes(reused.KeyMaterial()), toBytes(fresh.KeyMaterial()));
    EXPECT_EQ(toBytes(reused.IV()), toBytes(fresh.IV()));
    EXPECT_EQ(toBytes(reused.CV()), toBytes(fresh.CV()));

    Bytes a(plain.size()), b(plain.size());
    reused.EncryptCBC(plain.data(), a.data(), size);
    fresh.EncryptCBC(plain.data(), b.data(), size);
    EXPECT_EQ(a, b);

    EXPECT_FALSE(allFF(reused.KeyMaterial()));
    reused.Wipe();
    EXPECT_FALSE(reused.Initialized());
    EXPECT_TRUE(allFF(reused.KeyMaterial()));
    EXPECT_TRUE(allFF(reused.IV()));
    EXPECT_TRUE(allFF(reused.CV()));
}

} // namespace
