// Vorlet — the SHA-1 hash component, after FIPS PUB 180-1 (Secure Hash
// Standard, 17 April 1995), sections 5 to 7.
// SPDX-License-Identifier: MIT
#include "crypto/sha1.h"

#include <cstring>

#include "crypto/bitops.h"

namespace {

// Initial chaining words H0 to H4 (FIPS 180-1, section 7).
// clang-format off
constexpr uint32_t SHA1_INITIAL_HASH[5] = {
    0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0,
};
// clang-format on

// The step constants K of FIPS 180-1, section 6, one per group of 20 steps.
constexpr uint32_t K0 = 0x5A827999; // steps 0 to 19
constexpr uint32_t K1 = 0x6ED9EBA1; // steps 20 to 39
constexpr uint32_t K2 = 0x8F1BBCDC; // steps 40 to 59
constexpr uint32_t K3 = 0xCA62C1D6; // steps 60 to 79

// The step functions f of FIPS 180-1, section 5, in forms that give the same
// bits with fewer operations: choice (B AND C) OR (NOT B AND D) as
// D XOR (B AND (C XOR D)); majority (B AND C) OR (B AND D) OR (C AND D) as
// (B AND C) OR (D AND (B OR C)).
inline uint32_t choice(uint32_t b, uint32_t c, uint32_t d)
{
    return d ^ (b & (c ^ d));
}

inline uint32_t parity(uint32_t b, uint32_t c, uint32_t d)
{
    return b ^ c ^ d;
}

inline uint32_t majority(uint32_t b, uint32_t c, uint32_t d)
{
    return (b & c) | (d & (b | c));
}

} // namespace

TDCP_sha1::TDCP_sha1(TComponent* owner) : TDCP_hash(owner, 2, "SHA1", 160)
{
    Wipe();
}

TDCP_sha1::~TDCP_sha1()
{
    if (m_initialized)
        Wipe();
}

// Init: forgets anything absorbed and loads the initial chaining words.
void TDCP_sha1::Init()
{
    Wipe();
    std::memcpy(m_state.currentHash, SHA1_INITIAL_HASH, sizeof(SHA1_INITIAL_HASH));
    m_initialized = true;
}

// Wipe: lengths, index, chaining words and block buffer all become zero.
void TDCP_sha1::Wipe()
{
    vorlet::secureFill(m_state, 0);
    m_initialized = false;
}

// Update: counts the whole call's length first, then fills the block buffer
// and compresses each block as it becomes full.
void TDCP_sha1::Update(const void* buffer, int32_t size)
{
    if (!m_initialized)
        RaiseNotInitialized();
    if (size <= 0)
        return;

    // The length in bits is a 64-bit number held in two words; a count below
    // 2^31 bytes adds at most one carry to the high word.
    const uint32_t bytes = static_cast<uint32_t>(size);
    m_state.lenLo += bytes << 3;
    if (m_state.lenLo < (bytes << 3))
        ++m_state.lenHi;
    m_state.lenHi += bytes >> 29;

    const auto* in = static_cast<const uint8_t*>(buffer);
    uint32_t left = bytes;
    while (left > 0) {
        const uint32_t room = 64u - static_cast<uint32_t>(m_state.index);
        if (room > left) {
            std::memcpy(m_state.hashBuffer + m_state.index, in, left);
            m_state.index += static_cast<int32_t>(left);
            return;
        }
        std::memcpy(m_state.hashBuffer + m_state.index, in, room);
        in += room;
        left -= room;
        Compress();
    }
}

// Final: pads with 0x80, zeros and the 64-bit bit length (FIPS 180-1,
// section 4), writes H0 to H4 big-endian and wipes.
void TDCP_sha1::Final(void* digest)
{
    if (!m_initialized)
        RaiseNotInitialized();

    m_state.hashBuffer[m_state.index] = 0x80;
    // No room for the length after the 0x80: it goes into one more block.
    // The bytes after the 0x80 are already zero, since the buffer is zeroed
    // by Wipe and after every block and Update writes only below the index.
    if (m_state.index >= 56)
        Compress();
    vorlet::storeBE32(m_state.hashBuffer + 56, m_state.lenHi);
    vorlet::storeBE32(m_state.hashBuffer + 60, m_state.lenLo);
    Compress();

    auto* out = static_cast<uint8_t*>(digest);
    for (int i = 0; i < 5; ++i)
        vorlet::storeBE32(out + 4 * i, m_state.currentHash[i]);
    Wipe();
}

// Compress: one 64-byte block from the block buffer into the chaining words
// (FIPS 180-1, section 7, method 1). The 80 steps are written out, and each
// step computes the word W[t] it uses, so that the schedule is built as the
// steps consume it. The working words rotate by renaming the macro
// arguments instead of moving values: after a step, its e is the next a.
void TDCP_sha1::Compress()
{
    m_state.index = 0;
    uint32_t w[80];
    const uint8_t* block = m_state.hashBuffer;

    uint32_t a = m_state.currentHash[0];
    uint32_t b = m_state.currentHash[1];
    uint32_t c = m_state.currentHash[2];
    uint32_t d = m_state.currentHash[3];
    uint32_t e = m_state.currentHash[4];

// W[t] for t < 16: the block as big-endian words; for t >= 16:
// S^1(W[t-3] XOR W[t-8] XOR W[t-14] XOR W[t-16]).
#define SHA1_LOAD(t) (w[t] = vorlet::loadBE32(block + 4 * (t)))
#define SHA1_EXPAND(t) (w[t] = RotateLeft32(w[(t)-3] ^ w[(t)-8] ^ w[(t)-14] ^ w[(t)-16], 1))
// TEMP = S^5(A) + f(B,C,D) + E + W[t] + K; E = D; D = C; C = S^30(B);
// B = A; A = TEMP, with the moves done by renaming.
#define SHA1_STEP(f, k, a, b, c, d, e, wt)                                                                             \
    e += RotateLeft32(a, 5) + f(b, c, d) + (k) + (wt);                                                                 \
    b = RotateLeft32(b, 30);

    // clang-format off
    SHA1_STEP(choice, K0, a, b, c, d, e, SHA1_LOAD(0));
    SHA1_STEP(choice, K0, e, a, b, c, d, SHA1_LOAD(1));
    SHA1_STEP(choice, K0, d, e, a, b, c, SHA1_LOAD(2));
    SHA1_STEP(choice, K0, c, d, e, a, b, SHA1_LOAD(3));
    SHA1_STEP(choice, K0, b, c, d, e, a, SHA1_LOAD(4));
    SHA1_STEP(choice, K0, a, b, c, d, e, SHA1_LOAD(5));
    SHA1_STEP(choice, K0, e, a, b, c, d, SHA1_LOAD(6));
    SHA1_STEP(choice, K0, d, e, a, b, c, SHA1_LOAD(7));
    SHA1_STEP(choice, K0, c, d, e, a, b, SHA1_LOAD(8));
    SHA1_STEP(choice, K0, b, c, d, e, a, SHA1_LOAD(9));
    SHA1_STEP(choice, K0, a, b, c, d, e, SHA1_LOAD(10));
    SHA1_STEP(choice, K0, e, a, b, c, d, SHA1_LOAD(11));
    SHA1_STEP(choice, K0, d, e, a, b, c, SHA1_LOAD(12));
    SHA1_STEP(choice, K0, c, d, e, a, b, SHA1_LOAD(13));
    SHA1_STEP(choice, K0, b, c, d, e, a, SHA1_LOAD(14));
    SHA1_STEP(choice, K0, a, b, c, d, e, SHA1_LOAD(15));
    SHA1_STEP(choice, K0, e, a, b, c, d, SHA1_EXPAND(16));
    SHA1_STEP(choice, K0, d, e, a, b, c, SHA1_EXPAND(17));
    SHA1_STEP(choice, K0, c, d, e, a, b, SHA1_EXPAND(18));
    SHA1_STEP(choice, K0, b, c, d, e, a, SHA1_EXPAND(19));

    SHA1_STEP(parity, K1, a, b, c, d, e, SHA1_EXPAND(20));
    SHA1_STEP(parity, K1, e, a, b, c, d, SHA1_EXPAND(21));
    SHA1_STEP(parity, K1, d, e, a, b, c, SHA1_EXPAND(22));
    SHA1_STEP(parity, K1, c, d, e, a, b, SHA1_EXPAND(23));
    SHA1_STEP(parity, K1, b, c, d, e, a, SHA1_EXPAND(24));
    SHA1_STEP(parity, K1, a, b, c, d, e, SHA1_EXPAND(25));
    SHA1_STEP(parity, K1, e, a, b, c, d, SHA1_EXPAND(26));
    SHA1_STEP(parity, K1, d, e, a, b, c, SHA1_EXPAND(27));
    SHA1_STEP(parity, K1, c, d, e, a, b, SHA1_EXPAND(28));
    SHA1_STEP(parity, K1, b, c, d, e, a, SHA1_EXPAND(29));
    SHA1_STEP(parity, K1, a, b, c, d, e, SHA1_EXPAND(30));
    SHA1_STEP(parity, K1, e, a, b, c, d, SHA1_EXPAND(31));
    SHA1_STEP(parity, K1, d, e, a, b, c, SHA1_EXPAND(32));
    SHA1_STEP(parity, K1, c, d, e, a, b, SHA1_EXPAND(33));
    SHA1_STEP(parity, K1, b, c, d, e, a, SHA1_EXPAND(34));
    SHA1_STEP(parity, K1, a, b, c, d, e, SHA1_EXPAND(35));
    SHA1_STEP(parity, K1, e, a, b, c, d, SHA1_EXPAND(36));
    SHA1_STEP(parity, K1, d, e, a, b, c, SHA1_EXPAND(37));
    SHA1_STEP(parity, K1, c, d, e, a, b, SHA1_EXPAND(38));
    SHA1_STEP(parity, K1, b, c, d, e, a, SHA1_EXPAND(39));

    SHA1_STEP(majority, K2, a, b, c, d, e, SHA1_EXPAND(40));
    SHA1_STEP(majority, K2, e, a, b, c, d, SHA1_EXPAND(41));
    SHA1_STEP(majority, K2, d, e, a, b, c, SHA1_EXPAND(42));
    SHA1_STEP(majority, K2, c, d, e, a, b, SHA1_EXPAND(43));
    SHA1_STEP(majority, K2, b, c, d, e, a, SHA1_EXPAND(44));
    SHA1_STEP(majority, K2, a, b, c, d, e, SHA1_EXPAND(45));
    SHA1_STEP(majority, K2, e, a, b, c, d, SHA1_EXPAND(46));
    SHA1_STEP(majority, K2, d, e, a, b, c, SHA1_EXPAND(47));
    SHA1_STEP(majority, K2, c, d, e, a, b, SHA1_EXPAND(48));
    SHA1_STEP(majority, K2, b, c, d, e, a, SHA1_EXPAND(49));
    SHA1_STEP(majority, K2, a, b, c, d, e, SHA1_EXPAND(50));
    SHA1_STEP(majority, K2, e, a, b, c, d, SHA1_EXPAND(51));
    SHA1_STEP(majority, K2, d, e, a, b, c, SHA1_EXPAND(52));
    SHA1_STEP(majority, K2, c, d, e, a, b, SHA1_EXPAND(53));
    SHA1_STEP(majority, K2, b, c, d, e, a, SHA1_EXPAND(54));
    SHA1_STEP(majority, K2, a, b, c, d, e, SHA1_EXPAND(55));
    SHA1_STEP(majority, K2, e, a, b, c, d, SHA1_EXPAND(56));
    SHA1_STEP(majority, K2, d, e, a, b, c, SHA1_EXPAND(57));
    SHA1_STEP(majority, K2, c, d, e, a, b, SHA1_EXPAND(58));
    SHA1_STEP(majority, K2, b, c, d, e, a, SHA1_EXPAND(59));

    SHA1_STEP(parity, K3, a, b, c, d, e, SHA1_EXPAND(60));
    SHA1_STEP(parity, K3, e, a, b, c, d, SHA1_EXPAND(61));
    SHA1_STEP(parity, K3, d, e, a, b, c, SHA1_EXPAND(62));
    SHA1_STEP(parity, K3, c, d, e, a, b, SHA1_EXPAND(63));
    SHA1_STEP(parity, K3, b, c, d, e, a, SHA1_EXPAND(64));
    SHA1_STEP(parity, K3, a, b, c, d, e, SHA1_EXPAND(65));
    SHA1_STEP(parity, K3, e, a, b, c, d, SHA1_EXPAND(66));
    SHA1_STEP(parity, K3, d, e, a, b, c, SHA1_EXPAND(67));
    SHA1_STEP(parity, K3, c, d, e, a, b, SHA1_EXPAND(68));
    SHA1_STEP(parity, K3, b, c, d, e, a, SHA1_EXPAND(69));
    SHA1_STEP(parity, K3, a, b, c, d, e, SHA1_EXPAND(70));
    SHA1_STEP(parity, K3, e, a, b, c, d, SHA1_EXPAND(71));
    SHA1_STEP(parity, K3, d, e, a, b, c, SHA1_EXPAND(72));
    SHA1_STEP(parity, K3, c, d, e, a, b, SHA1_EXPAND(73));
    SHA1_STEP(parity, K3, b, c, d, e, a, SHA1_EXPAND(74));
    SHA1_STEP(parity, K3, a, b, c, d, e, SHA1_EXPAND(75));
    SHA1_STEP(parity, K3, e, a, b, c, d, SHA1_EXPAND(76));
    SHA1_STEP(parity, K3, d, e, a, b, c, SHA1_EXPAND(77));
    SHA1_STEP(parity, K3, c, d, e, a, b, SHA1_EXPAND(78));
    SHA1_STEP(parity, K3, b, c, d, e, a, SHA1_EXPAND(79));
    // clang-format on

#undef SHA1_STEP
#undef SHA1_EXPAND
#undef SHA1_LOAD

    m_state.currentHash[0] += a;
    m_state.currentHash[1] += b;
    m_state.currentHash[2] += c;
    m_state.currentHash[3] += d;
    m_state.currentHash[4] += e;

    // The schedule and the block derive from the message (a password, when
    // the file keys are made): neither outlives the block.
    vorlet::secureFill(w, 0);
    vorlet::secureFill(m_state.hashBuffer, 0);
}
