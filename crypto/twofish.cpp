// Vorlet — the Twofish block cipher component: the key schedule, which folds
// the key-dependent S-boxes and the MDS matrix into four tables, and the
// block transform over those tables.
// SPDX-License-Identifier: MIT
//
// The algorithm is that of B. Schneier, J. Kelsey, D. Whiting, D. Wagner,
// C. Hall and N. Ferguson, "Twofish: A 128-Bit Block Cipher", 15 June 1998
// (below: the Twofish paper), with its byte order: blocks and keys are read
// as little-endian 32-bit words.
//
// Like every table-driven cipher, the transform's memory accesses depend on
// key and data, so it is not constant-time against an attacker who shares the
// processor's caches.
#include "crypto/twofish.h"

#include <array>
#include <cstring>
#include <utility>

#include "crypto/blockcipher_modes.h"
#include "crypto/byteindices.h"

namespace {

// The fixed permutations q0 and q1 (Twofish paper, "The Permutations q0 and
// q1"), generated from the paper's 4-bit tables t0..t3.
// clang-format off
constexpr uint8_t Q0[256] = {
    0xA9, 0x67, 0xB3, 0xE8, 0x04, 0xFD, 0xA3, 0x76, 0x9A, 0x92, 0x80, 0x78, 0xE4, 0xDD, 0xD1, 0x38,
    0x0D, 0xC6, 0x35, 0x98, 0x18, 0xF7, 0xEC, 0x6C, 0x43, 0x75, 0x37, 0x26, 0xFA, 0x13, 0x94, 0x48,
    0xF2, 0xD0, 0x8B, 0x30, 0x84, 0x54, 0xDF, 0x23, 0x19, 0x5B, 0x3D, 0x59, 0xF3, 0xAE, 0xA2, 0x82,
    0x63, 0x01, 0x83, 0x2E, 0xD9, 0x51, 0x9B, 0x7C, 0xA6, 0xEB, 0xA5, 0xBE, 0x16, 0x0C, 0xE3, 0x61,
    0xC0, 0x8C, 0x3A, 0xF5, 0x73, 0x2C, 0x25, 0x0B, 0xBB, 0x4E, 0x89, 0x6B, 0x53, 0x6A, 0xB4, 0xF1,
    0xE1, 0xE6, 0xBD, 0x45, 0xE2, 0xF4, 0xB6, 0x66, 0xCC, 0x95, 0x03, 0x56, 0xD4, 0x1C, 0x1E, 0xD7,
    0xFB, 0xC3, 0x8E, 0xB5, 0xE9, 0xCF, 0xBF, 0xBA, 0xEA, 0x77, 0x39, 0xAF, 0x33, 0xC9, 0x62, 0x71,
    0x81, 0x79, 0x09, 0xAD, 0x24, 0xCD, 0xF9, 0xD8, 0xE5, 0xC5, 0xB9, 0x4D, 0x44, 0x08, 0x86, 0xE7,
    0xA1, 0x1D, 0xAA, 0xED, 0x06, 0x70, 0xB2, 0xD2, 0x41, 0x7B, 0xA0, 0x11, 0x31, 0xC2, 0x27, 0x90,
    0x20, 0xF6, 0x60, 0xFF, 0x96, 0x5C, 0xB1, 0xAB, 0x9E, 0x9C, 0x52, 0x1B, 0x5F, 0x93, 0x0A, 0xEF,
    0x91, 0x85, 0x49, 0xEE, 0x2D, 0x4F, 0x8F, 0x3B, 0x47, 0x87, 0x6D, 0x46, 0xD6, 0x3E, 0x69, 0x64,
    0x2A, 0xCE, 0xCB, 0x2F, 0xFC, 0x97, 0x05, 0x7A, 0xAC, 0x7F, 0xD5, 0x1A, 0x4B, 0x0E, 0xA7, 0x5A,
    0x28, 0x14, 0x3F, 0x29, 0x88, 0x3C, 0x4C, 0x02, 0xB8, 0xDA, 0xB0, 0x17, 0x55, 0x1F, 0x8A, 0x7D,
    0x57, 0xC7, 0x8D, 0x74, 0xB7, 0xC4, 0x9F, 0x72, 0x7E, 0x15, 0x22, 0x12, 0x58, 0x07, 0x99, 0x34,
    0x6E, 0x50, 0xDE, 0x68, 0x65, 0xBC, 0xDB, 0xF8, 0xC8, 0xA8, 0x2B, 0x40, 0xDC, 0xFE, 0x32, 0xA4,
    0xCA, 0x10, 0x21, 0xF0, 0xD3, 0x5D, 0x0F, 0x00, 0x6F, 0x9D, 0x36, 0x42, 0x4A, 0x5E, 0xC1, 0xE0,
};

constexpr uint8_t Q1[256] = {
    0x75, 0xF3, 0xC6, 0xF4, 0xDB, 0x7B, 0xFB, 0xC8, 0x4A, 0xD3, 0xE6, 0x6B, 0x45, 0x7D, 0xE8, 0x4B,
    0xD6, 0x32, 0xD8, 0xFD, 0x37, 0x71, 0xF1, 0xE1, 0x30, 0x0F, 0xF8, 0x1B, 0x87, 0xFA, 0x06, 0x3F,
    0x5E, 0xBA, 0xAE, 0x5B, 0x8A, 0x00, 0xBC, 0x9D, 0x6D, 0xC1, 0xB1, 0x0E, 0x80, 0x5D, 0xD2, 0xD5,
    0xA0, 0x84, 0x07, 0x14, 0xB5, 0x90, 0x2C, 0xA3, 0xB2, 0x73, 0x4C, 0x54, 0x92, 0x74, 0x36, 0x51,
    0x38, 0xB0, 0xBD, 0x5A, 0xFC, 0x60, 0x62, 0x96, 0x6C, 0x42, 0xF7, 0x10, 0x7C, 0x28, 0x27, 0x8C,
    0x13, 0x95, 0x9C, 0xC7, 0x24, 0x46, 0x3B, 0x70, 0xCA, 0xE3, 0x85, 0xCB, 0x11, 0xD0, 0x93, 0xB8,
    0xA6, 0x83, 0x20, 0xFF, 0x9F, 0x77, 0xC3, 0xCC, 0x03, 0x6F, 0x08, 0xBF, 0x40, 0xE7, 0x2B, 0xE2,
    0x79, 0x0C, 0xAA, 0x82, 0x41, 0x3A, 0xEA, 0xB9, 0xE4, 0x9A, 0xA4, 0x97, 0x7E, 0xDA, 0x7A, 0x17,
    0x66, 0x94, 0xA1, 0x1D, 0x3D, 0xF0, 0xDE, 0xB3, 0x0B, 0x72, 0xA7, 0x1C, 0xEF, 0xD1, 0x53, 0x3E,
    0x8F, 0x33, 0x26, 0x5F, 0xEC, 0x76, 0x2A, 0x49, 0x81, 0x88, 0xEE, 0x21, 0xC4, 0x1A, 0xEB, 0xD9,
    0xC5, 0x39, 0x99, 0xCD, 0xAD, 0x31, 0x8B, 0x01, 0x18, 0x23, 0xDD, 0x1F, 0x4E, 0x2D, 0xF9, 0x48,
    0x4F, 0xF2, 0x65, 0x8E, 0x78, 0x5C, 0x58, 0x19, 0x8D, 0xE5, 0x98, 0x57, 0x67, 0x7F, 0x05, 0x64,
    0xAF, 0x63, 0xB6, 0xFE, 0xF5, 0xB7, 0x3C, 0xA5, 0xCE, 0xE9, 0x68, 0x44, 0xE0, 0x4D, 0x43, 0x69,
    0x29, 0x2E, 0xAC, 0x15, 0x59, 0xA8, 0x0A, 0x9E, 0x6E, 0x47, 0xDF, 0x34, 0x35, 0x6A, 0xCF, 0xDC,
    0x22, 0xC9, 0xC0, 0x9B, 0x89, 0xD4, 0xED, 0xAB, 0x12, 0xA2, 0x0D, 0x52, 0xBB, 0x02, 0x2F, 0xA9,
    0xD7, 0x61, 0x1E, 0xB4, 0x50, 0x04, 0xF6, 0xC2, 0x16, 0x25, 0x86, 0x56, 0x55, 0x09, 0xBE, 0x91,
};
// clang-format on

// Products by 0x5B and 0xEF in GF(2^8) modulo the MDS polynomial
// x^8+x^6+x^5+x^3+1 (0x169), by the shift-and-feedback rule of the paper's
// reference code: lfsr1(v) = v/x and lfsr2(v) = v/x^2, so that
// 0xEF*v = v + v/x + v/x^2 and 0x5B*v = v + v/x^2.
constexpr uint32_t lfsr1(uint32_t v)
{
    return (v >> 1) ^ ((v & 1) ? 0xB4u : 0u);
}

constexpr uint32_t lfsr2(uint32_t v)
{
    return (v >> 2) ^ ((v & 2) ? 0xB4u : 0u) ^ ((v & 1) ? 0x5Au : 0u);
}

constexpr uint32_t mul5B(uint32_t v)
{
    return v ^ lfsr2(v);
}

constexpr uint32_t mulEF(uint32_t v)
{
    return v ^ lfsr1(v) ^ lfsr2(v);
}

using WordTable = std::array<uint32_t, 256>;

// MDS[j][x] is column j of the MDS matrix (Twofish paper, "The Function g")
// times the byte that lane j's last permutation makes of x: q1[x] for lanes 0
// and 2, q0[x] for lanes 1 and 3. Folding that last permutation in saves one
// look-up per lane in the key schedule.
constexpr std::array<WordTable, 4> makeMdsTables()
{
    std::array<WordTable, 4> t{};
    for (uint32_t x = 0; x < 256; ++x) {
        const uint32_t a = Q1[x];
        const uint32_t b = Q0[x];
        t[0][x] = a | mul5B(a) << 8 | mulEF(a) << 16 | mulEF(a) << 24;
        t[1][x] = mulEF(b) | mulEF(b) << 8 | mul5B(b) << 16 | b << 24;
        t[2][x] = mul5B(a) | mulEF(a) << 8 | a << 16 | mulEF(a) << 24;
        t[3][x] = mul5B(b) | b << 8 | mulEF(b) << 16 | mul5B(b) << 24;
    }
    return t;
}

// Computed by the compiler, so the tables are in place before the first
// instruction of the program runs: a component constructed during static
// initialisation of another file (in any order) still finds them built, and
// nothing writes to them at run time.
constexpr std::array<WordTable, 4> MDS = makeMdsTables();

// The permutation at each stage of the function h, per byte lane (Twofish
// paper, "The Function h"). Stage 0 runs for 256-bit keys only, stage 1 for
// 192 and 256 bits, stages 2 and 3 always; stage s is followed by the XOR with
// key word L[3 - s]. The lane's final permutation lives in MDS.
// clang-format off
constexpr const uint8_t* LANE_Q[4][4] = {
    {Q1, Q1, Q0, Q0},
    {Q0, Q1, Q1, Q0},
    {Q0, Q0, Q0, Q1},
    {Q1, Q0, Q1, Q1},
};
// clang-format on

// The first stage that runs for k key words (k = 2, 3, 4).
constexpr int firstStage(int k)
{
    return 4 - k;
}

// h(x, L) with the k words L[0..k-1], L[0] being the outermost.
uint32_t h(uint32_t x, const uint32_t* l, int k)
{
    uint32_t result = 0;
    for (int j = 0; j < 4; ++j) {
        uint8_t y = static_cast<uint8_t>(x >> (8 * j));
        for (int s = firstStage(k); s < 4; ++s)
            y = static_cast<uint8_t>(LANE_Q[j][s][y] ^ (l[3 - s] >> (8 * j)));
        result ^= MDS[j][y];
    }
    return result;
}

// One step of the RS code's polynomial remainder over GF(2^8) modulo
// x^8+x^6+x^3+x^2+1 (0x14D), as in the paper's reference code: the top byte b
// of r is divided out by the generator x^4 + (a+1/a)x^3 + a x^2 + (a+1/a)x + 1.
constexpr uint32_t rsStep(uint32_t r)
{
    const uint32_t b = r >> 24;
    const uint32_t g2 = ((b << 1) ^ ((b & 0x80) ? 0x14Du : 0u)) & 0xFF;
    const uint32_t g3 = (b >> 1) ^ ((b & 1) ? 0xA6u : 0u) ^ g2;
    return (r << 8) ^ (g3 << 24) ^ (g2 << 16) ^ (g3 << 8) ^ b;
}

// The RS matrix times the eight key bytes of the words (even, odd): the
// S-box key word made from them (Twofish paper, "The Key Schedule").
constexpr uint32_t rsMultiply(uint32_t even, uint32_t odd)
{
    uint32_t r = odd;
    for (int i = 0; i < 4; ++i)
        r = rsStep(r);
    r ^= even;
    for (int i = 0; i < 4; ++i)
        r = rsStep(r);
    return r;
}

using SBoxes = uint32_t[4][256];

// g(x) by the key-dependent tables: four look-ups, three XORs.
[[gnu::always_inline]] inline uint32_t g0(const SBoxes& s, uint32_t x)
{
    return s[0][x & 0xFF] ^ s[1][(x >> 8) & 0xFF] ^ s[2][(x >> 16) & 0xFF] ^ s[3][x >> 24];
}

// g(ROL(x, 8)) without the rotation: lane j reads byte j-1 of x.
[[gnu::always_inline]] inline uint32_t g1(const SBoxes& s, uint32_t x)
{
    return s[0][x >> 24] ^ s[1][x & 0xFF] ^ s[2][(x >> 8) & 0xFF] ^ s[3][(x >> 16) & 0xFF];
}

// Round r of the encryption: the F function of (a, b) modifies (c, d). The
// caller swaps the roles of the two pairs from round to round instead of
// moving words.
//
// CBC encryption waits on this round's latency. b was finished a step
// earlier than a in the round before (no rotation after its XOR), so the
// subkeys are added to T1 while T0 is still being looked up, and only one
// addition is left after T0. The empty asm keeps the compiler from
// re-associating the sums back into (T0 + T1) + K (about 5% faster).
[[gnu::always_inline]] inline void encryptRound(const SBoxes& s, const uint32_t* k, int r, uint32_t a, uint32_t b,
                                                uint32_t& c, uint32_t& d)
{
    const uint32_t t1 = g1(s, b);
    uint32_t u0 = t1 + k[2 * r + 8];
    uint32_t u1 = 2 * t1 + k[2 * r + 9];
    asm("" : "+r"(u0), "+r"(u1));
    const uint32_t t0 = g0(s, a);
    c = RotateRight32(c ^ (t0 + u0), 1);
    d = RotateLeft32(d, 1) ^ (t0 + u1);
}

// Calls f(0) .. f(N-1), written out by the compiler.
template <int N, class F>
[[gnu::always_inline]] inline void eachBlock(F&& f)
{
    [&]<int... I>(std::integer_sequence<int, I...>) __attribute__((always_inline))
    {
        (f(std::integral_constant<int, I>{}), ...);
    }
    (std::make_integer_sequence<int, N>{});
}

// Round r of the decryption, the inverse of encryptRound, on one block.
// Every word is taken apart by byteIndices (s24 as there), and the subkeys
// are read from memory where they are added rather than held in registers.
template <int R, class Key>
[[gnu::always_inline]] inline void decryptRound(const Key& key, uint32_t s24, uint32_t a, uint32_t b, uint32_t& c,
                                                uint32_t& d)
{
    const SBoxes& s = key.SBox;
    const vorlet::ByteIndices x = vorlet::byteIndices(a, s24);
    const uint32_t t0 = s[0][x.b0] ^ s[1][x.b1] ^ s[2][x.b2] ^ s[3][x.b3];
    // g(ROL(b, 8)): lane j reads byte j - 1 of b.
    const vorlet::ByteIndices y = vorlet::byteIndices(b, s24);
    const uint32_t t1 = s[0][y.b3] ^ s[1][y.b0] ^ s[2][y.b1] ^ s[3][y.b2];
    c = RotateLeft32(c, 1) ^ (t0 + t1 + key.SubKeys[2 * R + 8]);
    d = RotateRight32(d ^ (t0 + 2 * t1 + key.SubKeys[2 * R + 9]), 1);
}

// Round R on the words w[0..3] of one block: the pairs trade roles from
// round to round.
template <int R, class Key>
[[gnu::always_inline]] inline void decryptRoundOn(const Key& key, uint32_t s24, uint32_t (&w)[4])
{
    if constexpr (R % 2 == 1)
        decryptRound<R>(key, s24, w[2], w[3], w[0], w[1]);
    else
        decryptRound<R>(key, s24, w[0], w[1], w[2], w[3]);
}

// The sixteen rounds backwards on N blocks, w[i] holding block i's words
// after the output whitening (in the order r0, r1, r2, r3 of the encryption).
// Each round runs on every block before the next round starts: the blocks are
// independent, so their table look-ups overlap instead of waiting on each
// other. (Running a pair of blocks for several rounds before the next pair,
// which needs fewer registers, was slower: the rounds of one pair wait on
// each other.)
template <int N, class Key>
[[gnu::always_inline]] inline void decryptAllRounds(const Key& key, uint32_t s24, uint32_t (&w)[N][4])
{
    eachBlock<16>([&](auto step) __attribute__((always_inline)) {
        eachBlock<N>([&](auto i) __attribute__((always_inline)) {
            decryptRoundOn<15 - decltype(step)::value>(key, s24, w[i]);
        });
    });
}

// Decryption of one block.
template <class Key>
[[gnu::always_inline]] inline void decryptBlock(const Key& key, uint32_t s24, const uint8_t* src, uint8_t* dst)
{
    const uint32_t* k = key.SubKeys;
    uint32_t w[1][4];
    w[0][2] = vorlet::loadLE32(src) ^ k[4];
    w[0][3] = vorlet::loadLE32(src + 4) ^ k[5];
    w[0][0] = vorlet::loadLE32(src + 8) ^ k[6];
    w[0][1] = vorlet::loadLE32(src + 12) ^ k[7];
    decryptAllRounds<1>(key, s24, w);
    vorlet::storeLE32(dst, w[0][0] ^ k[0]);
    vorlet::storeLE32(dst + 4, w[0][1] ^ k[1]);
    vorlet::storeLE32(dst + 8, w[0][2] ^ k[2]);
    vorlet::storeLE32(dst + 12, w[0][3] ^ k[3]);
}

// CBC decryption of N consecutive blocks: block j is XORed with prev for
// j = 0 and with input block j - 1 otherwise, all read before the first
// block is written, so in and out may be the same memory.
template <int N, class Key>
[[gnu::always_inline]] inline void decryptCbcBlocks(const Key& key, uint32_t s24, const uint8_t* in, uint8_t* out,
                                                    const uint8_t* prev)
{
    const uint32_t* k = key.SubKeys;
    uint32_t w[N][4];
    eachBlock<N>([&](auto i) __attribute__((always_inline)) {
        const uint8_t* src = in + 16 * i;
        w[i][2] = vorlet::loadLE32(src) ^ k[4];
        w[i][3] = vorlet::loadLE32(src + 4) ^ k[5];
        w[i][0] = vorlet::loadLE32(src + 8) ^ k[6];
        w[i][1] = vorlet::loadLE32(src + 12) ^ k[7];
    });
    decryptAllRounds<N>(key, s24, w);
    eachBlock<N>([&](auto i) __attribute__((always_inline)) {
        const uint8_t* c = i == 0 ? prev : in + 16 * (i - 1);
        for (int j = 0; j < 4; ++j)
            w[i][j] ^= k[j] ^ vorlet::loadLE32(c + 4 * j);
    });
    eachBlock<N>([&](auto i) __attribute__((always_inline)) {
        for (int j = 0; j < 4; ++j)
            vorlet::storeLE32(out + 16 * i + 4 * j, w[i][j]);
    });
}

// The decryption compiled twice: for any processor, with the byte shifts by
// a constant, and for processors with BMI2, where a shift by the count in a
// register (shrx) writes a new register and leaves its source for the next
// use. The key's type is a template parameter only because it is private to
// the component.
template <class Key>
[[gnu::noinline]] void decryptBlockPortable(const Key& key, const uint8_t* in, uint8_t* out)
{
    decryptBlock(key, 24, in, out);
}

template <int N, class Key>
[[gnu::noinline]] void decryptCbcPortable(const Key& key, const uint8_t* in, uint8_t* out, const uint8_t* prev)
{
    decryptCbcBlocks<N>(key, 24, in, out, prev);
}

#if VORLET_HAVE_BMI2
template <class Key>
[[gnu::noinline]] VORLET_TARGET_BMI2 void decryptBlockBmi2(const Key& key, const uint8_t* in, uint8_t* out)
{
    decryptBlock(key, vorlet::hiddenShift24(), in, out);
}

template <int N, class Key>
[[gnu::noinline]] VORLET_TARGET_BMI2 void decryptCbcBmi2(const Key& key, const uint8_t* in, uint8_t* out,
                                                         const uint8_t* prev)
{
    decryptCbcBlocks<N>(key, vorlet::hiddenShift24(), in, out, prev);
}
#endif

// The sixteen encryption rounds in eight pairs, with no word moves: after
// them (r2, r3, r0, r1) is the output before whitening, which undoes the
// swap of the last round.
[[gnu::always_inline]] inline void encryptRounds(const SBoxes& s, const uint32_t* k, uint32_t& r0, uint32_t& r1,
                                                 uint32_t& r2, uint32_t& r3)
{
    encryptRound(s, k, 0, r0, r1, r2, r3);
    encryptRound(s, k, 1, r2, r3, r0, r1);
    encryptRound(s, k, 2, r0, r1, r2, r3);
    encryptRound(s, k, 3, r2, r3, r0, r1);
    encryptRound(s, k, 4, r0, r1, r2, r3);
    encryptRound(s, k, 5, r2, r3, r0, r1);
    encryptRound(s, k, 6, r0, r1, r2, r3);
    encryptRound(s, k, 7, r2, r3, r0, r1);
    encryptRound(s, k, 8, r0, r1, r2, r3);
    encryptRound(s, k, 9, r2, r3, r0, r1);
    encryptRound(s, k, 10, r0, r1, r2, r3);
    encryptRound(s, k, 11, r2, r3, r0, r1);
    encryptRound(s, k, 12, r0, r1, r2, r3);
    encryptRound(s, k, 13, r2, r3, r0, r1);
    encryptRound(s, k, 14, r0, r1, r2, r3);
    encryptRound(s, k, 15, r2, r3, r0, r1);
}

} // namespace

TDCP_twofish::TDCP_twofish(TComponent* owner)
    : BlockCipher(owner, 6, "Twofish", 256), m_bmi2(vorlet::processorHasBmi2())
{
    Wipe();
}

TDCP_twofish::~TDCP_twofish()
{
    if (Initialized())
        Wipe();
}

// Key set-up (Twofish paper, "The Key Schedule"). A key shorter than 128,
// 192 or 256 bits is padded with zero bytes to the next of these lengths.
void TDCP_twofish::KeySchedule(const uint8_t* key, int32_t sizeInBits)
{
    alignas(16) uint8_t padded[32] = {};
    std::memcpy(padded, key, static_cast<size_t>(sizeInBits / 8));
    const int k = sizeInBits <= 128 ? 2 : sizeInBits <= 192 ? 3 : 4;

    uint32_t even[4] = {};
    uint32_t odd[4] = {};
    for (int i = 0; i < k; ++i) {
        even[i] = vorlet::loadLE32(padded + 8 * i);
        odd[i] = vorlet::loadLE32(padded + 8 * i + 4);
        // The S-box key words run backwards: the last eight key bytes give the
        // outermost word.
        m_key.SBoxKey[k - 1 - i] = rsMultiply(even[i], odd[i]);
    }

    // Subkeys K0..K39 from h of the even and odd key words.
    for (uint32_t i = 0; i < 20; ++i) {
        const uint32_t a = h(2 * i * 0x01010101u, even, k);
        const uint32_t b = RotateLeft32(h((2 * i + 1) * 0x01010101u, odd, k), 8);
        m_key.SubKeys[2 * i] = a + b;
        m_key.SubKeys[2 * i + 1] = RotateLeft32(a + 2 * b, 9);
    }

    // The key-dependent S-boxes with the MDS column folded in: lane j's chain
    // of h is run for all 256 byte values at once. The first permutation of
    // the identity is the permutation table itself; each key step XORs the
    // lane's key byte into eight bytes at a time.
    alignas(16) uint8_t y[256];
    for (int j = 0; j < 4; ++j) {
        const int first = firstStage(k);
        std::memcpy(y, LANE_Q[j][first], sizeof y);
        for (int s = first; s < 4; ++s) {
            if (s != first) {
                const uint8_t* q = LANE_Q[j][s];
                for (uint8_t& v : y)
                    v = q[v];
            }
            const uint64_t keyBytes = 0x0101010101010101u * ((m_key.SBoxKey[3 - s] >> (8 * j)) & 0xFF);
            for (int x = 0; x < 256; x += 8)
                vorlet::storeLE64(y + x, vorlet::loadLE64(y + x) ^ keyBytes);
        }
        for (int x = 0; x < 256; ++x)
            m_key.SBox[j][x] = MDS[j][y[x]];
    }

    vorlet::secureFill(padded, 0);
    vorlet::secureFill(even, 0);
    vorlet::secureFill(odd, 0);
    vorlet::secureFill(y, 0);
}

// Encryption of one block (Twofish paper, "The Twofish Algorithm"): input
// whitening, the sixteen rounds, output whitening.
void TDCP_twofish::EncryptBlock(const void* in, void* out) const
{
    const auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
    const SBoxes& s = m_key.SBox;
    const uint32_t* k = m_key.SubKeys;

    uint32_t r0 = vorlet::loadLE32(src) ^ k[0];
    uint32_t r1 = vorlet::loadLE32(src + 4) ^ k[1];
    uint32_t r2 = vorlet::loadLE32(src + 8) ^ k[2];
    uint32_t r3 = vorlet::loadLE32(src + 12) ^ k[3];
    encryptRounds(s, k, r0, r1, r2, r3);
    vorlet::storeLE32(dst, r2 ^ k[4]);
    vorlet::storeLE32(dst + 4, r3 ^ k[5]);
    vorlet::storeLE32(dst + 8, r0 ^ k[6]);
    vorlet::storeLE32(dst + 12, r1 ^ k[7]);
}

// CBC encryption of whole blocks with the chaining value kept in registers.
// The first two output words are final one round before the block ends, and
// they are what the next block's first round looks up, so that round starts
// while the last one of the previous block still runs. in and out may be the
// same memory: each block is read before it is written.
void TDCP_twofish::EncryptBlocksCbc(const uint8_t* in, uint8_t* out, int32_t blocks, uint8_t* cv) const
{
    const SBoxes& s = m_key.SBox;
    const uint32_t* k = m_key.SubKeys;
    uint32_t c0 = vorlet::loadLE32(cv);
    uint32_t c1 = vorlet::loadLE32(cv + 4);
    uint32_t c2 = vorlet::loadLE32(cv + 8);
    uint32_t c3 = vorlet::loadLE32(cv + 12);

    for (int32_t b = 0; b < blocks; ++b) {
        const uint8_t* src = in + 16 * b;
        uint8_t* dst = out + 16 * b;
        uint32_t r0 = vorlet::loadLE32(src) ^ k[0] ^ c0;
        uint32_t r1 = vorlet::loadLE32(src + 4) ^ k[1] ^ c1;
        uint32_t r2 = vorlet::loadLE32(src + 8) ^ k[2] ^ c2;
        uint32_t r3 = vorlet::loadLE32(src + 12) ^ k[3] ^ c3;
        encryptRounds(s, k, r0, r1, r2, r3);
        c0 = r2 ^ k[4];
        c1 = r3 ^ k[5];
        c2 = r0 ^ k[6];
        c3 = r1 ^ k[7];
        vorlet::storeLE32(dst, c0);
        vorlet::storeLE32(dst + 4, c1);
        vorlet::storeLE32(dst + 8, c2);
        vorlet::storeLE32(dst + 12, c3);
    }

    vorlet::storeLE32(cv, c0);
    vorlet::storeLE32(cv + 4, c1);
    vorlet::storeLE32(cv + 8, c2);
    vorlet::storeLE32(cv + 12, c3);
}

// Decryption of one block: the encryption run backwards.
void TDCP_twofish::DecryptBlock(const void* in, void* out) const
{
    const auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
#if VORLET_HAVE_BMI2
    if (m_bmi2) {
        decryptBlockBmi2(m_key, src, dst);
        return;
    }
#endif
    decryptBlockPortable(m_key, src, dst);
}

// CBC decryption of kParallelBlocks consecutive blocks, interleaved round by
// round. Three blocks are the fastest: their twelve words, the key pointer
// and the shift count nearly fit in the registers, and a few words live on
// the stack, where the byte extractions and XORs read them directly. Two
// blocks hardly spill but leave the processor waiting on each round's
// look-ups (about 15% slower); four spill twice as much (about 5% slower).
void TDCP_twofish::DecryptBlocksCbc(const uint8_t* in, uint8_t* out, const uint8_t* prev) const
{
#if VORLET_HAVE_BMI2
    if (m_bmi2) {
        decryptCbcBmi2<kParallelBlocks>(m_key, in, out, prev);
        return;
    }
#endif
    decryptCbcPortable<kParallelBlocks>(m_key, in, out, prev);
}

// The chaining modes, compiled here with the block transform inlined.
template class vorlet::BlockCipher<TDCP_twofish, 16>;
