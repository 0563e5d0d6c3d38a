// Vorlet tests — the woven encryption of the cascade against the layers run
// one after another (the components' own CBC) and against the independent
// implementation: random keys and IVs, every tail length, bodies shorter
// than the pipeline, pieces after pieces, and the chaining values each
// component is left with. Every compiled form of the woven step that the
// processor can run is checked.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reference_stx.h"
#include "stx/cascade.h"
#include "stx/wovencascade.h"
#include "test_support.h"

namespace {

using namespace testsupport;
using Path = vorlet::stx::WovenCascade::Path;

std::vector<Path> paths()
{
    std::vector<Path> list{Path::portable};
    if (vorlet::stx::WovenCascade::available(Path::bmi2))
        list.push_back(Path::bmi2);
    return list;
}

std::string pathName(Path p)
{
    return p == Path::portable ? "portable" : "bmi2";
}

// Keys all four components of set with random keys of their longest size and random IVs.
void keyRandomly(vorlet::stx::CipherSet& set, std::mt19937& rng)
{
    const Bytes key = uniformRandomBytes(rng, 32);
    const Bytes iv = uniformRandomBytes(rng, 32);
    // Each component takes its own slice, so that no two share a key.
    const Bytes key2 = uniformRandomBytes(rng, 32);
    set.bf.Init(key.data(), 448 - 8 * 24, iv.data());
    set.tf.Init(key2.data(), 256, iv.data() + 1);
    set.c1.Init(key.data() + 7, 128, iv.data() + 3);
    set.c2.Init(key2.data() + 1, 248, iv.data());
}

// The plain path: each component's EncryptCBC over the whole piece, in layer order.
void encryptPlain(vorlet::stx::CipherSet& set, Bytes& piece)
{
    const auto n = static_cast<int32_t>(piece.size());
    set.bf.EncryptCBC(piece.data(), piece.data(), n);
    set.tf.EncryptCBC(piece.data(), piece.data(), n);
    set.c1.EncryptCBC(piece.data(), piece.data(), n);
    set.c2.EncryptCBC(piece.data(), piece.data(), n);
}

// Two sets keyed alike: one runs the plain path, the other the woven one,
// piece after piece of random lengths (whole positions but for the last);
// after every piece the bytes and all four chaining values agree. The
// lengths cover bodies of zero to five positions (the pipeline is four
// deep) with every tail length, and long ones.
TEST(WovenCascade, SameBytesAndChainingValuesAsThePlainPath)
{
    std::mt19937 rng(11);
    for (Path path : paths()) {
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(pathName(path) + ", trial " + std::to_string(trial));
            vorlet::stx::CipherSet plain;
            vorlet::stx::CipherSet woven;
            std::mt19937 keyRng(static_cast<unsigned>(rng()));
            std::mt19937 sameKeyRng = keyRng;
            keyRandomly(plain, keyRng);
            keyRandomly(woven, sameKeyRng);
            vorlet::stx::WovenCascade weave(woven.ciphers);
            weave.setPath(path);
            ASSERT_EQ(weave.path(), path);
            weave.load();
            ASSERT_TRUE(weave.loaded());

            const int pieces = 1 + trial % 4;
            for (int i = 0; i < pieces; ++i) {
                const bool last = i == pieces - 1;
                // Short bodies in the early trials, then up to 40 KiB.
                const size_t positions = trial < 16 ? std::uniform_int_distribution<size_t>(0, 5)(rng)
                                                    : std::uniform_int_distribution<size_t>(0, 2600)(rng);
                const size_t tail = last ? static_cast<size_t>(trial % 16) : 0;
                Bytes a = uniformRandomBytes(rng, 16 * positions + tail);
                Bytes b = a;
                encryptPlain(plain, a);
                weave.encrypt(b.data(), b.size());
                ASSERT_EQ(a, b) << "piece " << i << ", " << positions << " positions + " << tail;
                ASSERT_EQ(chainingValues(plain), chainingValues(woven)) << "piece " << i;
            }
        }
    }
}

// The two-thread pipeline runs the layers in two woven pairs, one thread
// each; any cutting of the layers into consecutive groups, woven or not,
// gives the bytes and chaining values of the plain path.
TEST(WovenCascade, GroupsOfLayersGiveTheSameBytes)
{
    using W = vorlet::stx::WovenCascade;
    const std::vector<std::vector<unsigned>> groupings = {
        {W::kBlowfish | W::kTwofish, W::kCast128 | W::kCast256},
        {W::kBlowfish, W::kTwofish | W::kCast128, W::kCast256},
        {W::kBlowfish | W::kTwofish | W::kCast128, W::kCast256},
    };
    std::mt19937 rng(31);
    for (Path path : paths()) {
        for (size_t g = 0; g < groupings.size(); ++g) {
            for (size_t length : {size_t(0), size_t(7), size_t(16), size_t(33), size_t(48 + 9), size_t(20000 + 15)}) {
                SCOPED_TRACE(pathName(path) + ", grouping " + std::to_string(g) + ", length " + std::to_string(length));
                vorlet::stx::CipherSet plain;
                vorlet::stx::CipherSet woven;
                std::mt19937 r1(static_cast<unsigned>(rng()));
                std::mt19937 r2 = r1;
                keyRandomly(plain, r1);
                keyRandomly(woven, r2);
                vorlet::stx::WovenCascade weave(woven.ciphers);
                weave.setPath(path);
                weave.load();
                for (int piece = 0; piece < 2; ++piece) {
                    // A whole first piece, then one with a tail.
                    Bytes a = uniformRandomBytes(rng, piece == 0 ? length / 16 * 16 : length);
                    Bytes b = a;
                    encryptPlain(plain, a);
                    for (unsigned layers : groupings[g])
                        weave.encryptLayers(layers, b.data(), b.size());
                    ASSERT_EQ(a, b) << "piece " << piece;
                    ASSERT_EQ(chainingValues(plain), chainingValues(woven)) << "piece " << piece;
                }
            }
        }
    }
}

// Keyed from a password as the format keys it, the woven pass gives the
// bytes of the independent implementation, for every tail length on short
// and longer bodies, in one piece or cut at random 16-byte boundaries.
TEST(WovenCascade, MatchesIndependentImplementation)
{
    std::mt19937 rng(29);
    std::vector<size_t> lengths;
    for (size_t positions : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(4), size_t(9), size_t(513)})
        for (size_t tail = 0; tail < 16; ++tail)
            lengths.push_back(16 * positions + tail);
    lengths.push_back(300007);
    for (Path path : paths()) {
        for (size_t length : lengths) {
            SCOPED_TRACE(pathName(path) + ", length " + std::to_string(length));
            const std::string password = "woven " + std::to_string(length);
            const Bytes text = uniformRandomBytes(rng, length);
            const Bytes expected = reference::encryptFile(password, text);
            for (bool cut : {false, true}) {
                Components k;
                vorlet::stx::Cascade cascade(k.ciphers); // keys the components
                uint8_t check[32];
                cascade.key(password, k.sha, check);
                ASSERT_TRUE(std::equal(check, check + 32, expected.begin()));
                vorlet::stx::WovenCascade weave(k.ciphers);
                weave.setPath(path);
                weave.load();
                Bytes body = text;
                size_t from = 0;
                while (from < length) {
                    // Whole positions, the tail alone or with the last of them at the end.
                    const size_t to = cut
                        ? std::min(length, from + 16 * std::uniform_int_distribution<size_t>(1, 40)(rng))
                        : length;
                    weave.encrypt(body.data() + from, to - from);
                    from = to;
                }
                ASSERT_TRUE(std::equal(body.begin(), body.end(), expected.begin() + 32)) << (cut ? "cut" : "whole");
            }
        }
    }
}

// Wiped, the woven copy of the tables holds no key, and a wiped component
// refuses the work as its own CBC does.
TEST(WovenCascade, WipedComponentsAreRefused)
{
    vorlet::stx::CipherSet set;
    std::mt19937 rng(3);
    keyRandomly(set, rng);
    vorlet::stx::WovenCascade weave(set.ciphers);
    weave.load();
    EXPECT_TRUE(weave.loaded());
    weave.wipe();
    EXPECT_FALSE(weave.loaded());
    set.tf.Wipe();
    weave.load();
    EXPECT_FALSE(weave.loaded());
    Bytes body(64, 1);
    EXPECT_THROW(weave.encrypt(body.data(), body.size()), vorlet::Error);
}

// CAST-128 under a key of 80 bits or fewer runs twelve rounds; the woven
// step has sixteen, so such a set runs the layers one after another, with
// the same bytes.
TEST(WovenCascade, TwelveRoundCast128FallsBackToThePlainPath)
{
    std::mt19937 rng(5);
    vorlet::stx::CipherSet plain;
    vorlet::stx::CipherSet woven;
    std::mt19937 r1(9), r2(9);
    keyRandomly(plain, r1);
    keyRandomly(woven, r2);
    const Bytes shortKey = uniformRandomBytes(rng, 10);
    plain.c1.Init(shortKey.data(), 80, nullptr);
    woven.c1.Init(shortKey.data(), 80, nullptr);
    ASSERT_EQ(woven.c1.RoundCount(), 12);
    vorlet::stx::WovenCascade weave(woven.ciphers);
    weave.load();
    EXPECT_FALSE(weave.loaded());
    Bytes a = uniformRandomBytes(rng, 1000);
    Bytes b = a;
    encryptPlain(plain, a);
    weave.encrypt(b.data(), b.size());
    EXPECT_EQ(a, b);
    EXPECT_EQ(chainingValues(plain), chainingValues(woven));
}

} // namespace
