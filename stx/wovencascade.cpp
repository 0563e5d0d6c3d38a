// Vorlet — the woven encryption of the cascade.
// SPDX-License-Identifier: MIT
#include "stx/wovencascade.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "crypto/bitops.h"
#include "crypto/byteindices.h"
#include "crypto/cipher_internals.h"

namespace vorlet::stx {

// All tables and subkeys of the four ciphers, reached from one base
// register. 12.8 KiB: it stays in the first-level cache beside the data.
struct alignas(64) WovenKeys {
    uint32_t castS[4][256]; // S1 to S4 of both CAST ciphers
    uint32_t bfS[4][256];
    uint32_t tfS[4][256];
    uint32_t bfP[18];
    uint32_t tfK[40];
    uint32_t c1Km[16];
    uint32_t c1Kr[16]; // rotation + 8, modulo 32 (see castF)
    uint32_t c2Km[48]; // quad-round q's subkey j at 4q + j
    uint32_t c2Kr[48]; // likewise, rotation + 8, modulo 32
};

namespace {

using u32 = uint32_t;

#define VORLET_WOVEN_INLINE [[gnu::always_inline]] inline

// The four bytes of a word as table indices (crypto/byteindices.h). On the
// BMI2 path s24 is a register, so that shrx shifts into a new register.
// Instructions per step in the main loop, GCC 12: 2598 with plain shifts
// and masks, 2448 with the rotated copy on the BMI2 path, 2234 with shrx as
// well (2607 on the portable path either way).
using Bytes4 = vorlet::ByteIndices;

VORLET_WOVEN_INLINE Bytes4 bytesOf(u32 x, u32 s24)
{
    return vorlet::byteIndices(x, s24);
}

// What every round reads: the tables and subkeys, and the shift count of
// bytesOf.
struct Ctx {
    const WovenKeys& t;
    u32 s24;
};

// The chaining values of the four layers between blocks: Blowfish's halves,
// Twofish's four little-endian words, CAST-128's halves, CAST-256's words
// A to D. In a CBC encryption the block being encrypted replaces its
// chaining value, so these are also the working words within a block.
struct State {
    u32 bl, br;
    u32 t0, t1, t2, t3;
    u32 cl, cr;
    u32 a, b, c, d;
    // The keyed input of CAST-128's next type-2 round, taken early (see
    // nextTypeTwoInput).
    u32 c1Next;
};

// ---- Blowfish: rounds 1 to 16 of a block, the P words folded in as in the
// component (l starts as L xor P0; round i ends with the xor of P[i]).

VORLET_WOVEN_INLINE u32 bfF(const Ctx& k, u32 x)
{
    const Bytes4 i = bytesOf(x, k.s24);
    return ((k.t.bfS[0][i.b3] + k.t.bfS[1][i.b2]) ^ k.t.bfS[2][i.b1]) + k.t.bfS[3][i.b0];
}

template <int I>
VORLET_WOVEN_INLINE void bfRound(const Ctx& k, State& s)
{
    if constexpr (I % 2 == 1)
        s.br ^= bfF(k, s.bl) ^ k.t.bfP[I];
    else
        s.bl ^= bfF(k, s.br) ^ k.t.bfP[I];
}

VORLET_WOVEN_INLINE void bfBegin(const Ctx& k, State& s, const uint8_t* p)
{
    s.bl ^= vorlet::loadBE32(p) ^ k.t.bfP[0];
    s.br ^= vorlet::loadBE32(p + 4);
}

VORLET_WOVEN_INLINE void bfEnd(const Ctx& k, State& s, uint8_t* p)
{
    const u32 l = s.br ^ k.t.bfP[17];
    s.br = s.bl;
    s.bl = l;
    vorlet::storeBE32(p, s.bl);
    vorlet::storeBE32(p + 4, s.br);
}

// ---- Twofish: round r's F function of (a, b) modifies (c, d); the pairs
// trade roles from round to round instead of moving words.

VORLET_WOVEN_INLINE u32 tfG0(const Ctx& k, u32 x)
{
    const Bytes4 i = bytesOf(x, k.s24);
    return k.t.tfS[0][i.b0] ^ k.t.tfS[1][i.b1] ^ k.t.tfS[2][i.b2] ^ k.t.tfS[3][i.b3];
}

VORLET_WOVEN_INLINE u32 tfG1(const Ctx& k, u32 x)
{
    const Bytes4 i = bytesOf(x, k.s24);
    return k.t.tfS[0][i.b3] ^ k.t.tfS[1][i.b0] ^ k.t.tfS[2][i.b1] ^ k.t.tfS[3][i.b2];
}

template <int R>
VORLET_WOVEN_INLINE void tfRoundOn(const Ctx& k, u32 a, u32 b, u32& c, u32& d)
{
    const u32 t1 = tfG1(k, b);
    const u32 t0 = tfG0(k, a);
    c = std::rotr(c ^ (t0 + t1 + k.t.tfK[2 * R + 8]), 1);
    d = std::rotl(d, 1) ^ (t0 + 2 * t1 + k.t.tfK[2 * R + 9]);
}

template <int R>
VORLET_WOVEN_INLINE void tfRound(const Ctx& k, State& s)
{
    if constexpr (R % 2 == 0)
        tfRoundOn<R>(k, s.t0, s.t1, s.t2, s.t3);
    else
        tfRoundOn<R>(k, s.t2, s.t3, s.t0, s.t1);
}

VORLET_WOVEN_INLINE void tfBegin(const Ctx& k, State& s, const uint8_t* p)
{
    s.t0 ^= vorlet::loadLE32(p) ^ k.t.tfK[0];
    s.t1 ^= vorlet::loadLE32(p + 4) ^ k.t.tfK[1];
    s.t2 ^= vorlet::loadLE32(p + 8) ^ k.t.tfK[2];
    s.t3 ^= vorlet::loadLE32(p + 12) ^ k.t.tfK[3];
}

VORLET_WOVEN_INLINE void tfEnd(const Ctx& k, State& s, uint8_t* p)
{
    const u32 n0 = s.t2 ^ k.t.tfK[4];
    const u32 n1 = s.t3 ^ k.t.tfK[5];
    const u32 n2 = s.t0 ^ k.t.tfK[6];
    const u32 n3 = s.t1 ^ k.t.tfK[7];
    s.t0 = n0;
    s.t1 = n1;
    s.t2 = n2;
    s.t3 = n3;
    vorlet::storeLE32(p, n0);
    vorlet::storeLE32(p + 4, n1);
    vorlet::storeLE32(p + 8, n2);
    vorlet::storeLE32(p + 12, n3);
}

// ---- The CAST round functions, the same three types in both ciphers.
// Type 1: I = (km + d) <<< kr, ((S1[Ia] ^ S2[Ib]) - S3[Ic]) + S4[Id]; type
// 2: km ^ d, ((S1 - S2) + S3) ^ S4; type 3: km - d, ((S1 + S2) ^ S3) - S4.
// The rotation is by kr + 8, which puts Ia at bits 0-7, Ib at 24-31, Ic at
// 16-23 and Id at 8-15: the two bytes that take one instruction to extract
// go to S1 and S2, which are combined first, and the two taken from the
// copy rotated by 16 (one instruction later) to S3 and S4, combined last.
// Each round is a link in a chain of dependent rounds, so the cycle saved
// between the rotation and the round's result is a cycle saved per round.

// The round's keyed input: km + d, km ^ d or km - d.
template <int Type>
VORLET_WOVEN_INLINE u32 castIn(u32 d, u32 km)
{
    if constexpr (Type == 1)
        return km + d;
    else if constexpr (Type == 2)
        return km ^ d;
    else
        return km - d;
}

// f of the keyed input j.
template <int Type>
VORLET_WOVEN_INLINE u32 castF(const Ctx& k, u32 j, u32 kr8)
{
    const Bytes4 i = bytesOf(std::rotl(j, static_cast<int>(kr8)), k.s24);
    const u32 a = k.t.castS[0][i.b0];
    const u32 b = k.t.castS[1][i.b3];
    const u32 c = k.t.castS[2][i.b2];
    const u32 e = k.t.castS[3][i.b1];
    if constexpr (Type == 1)
        return ((a ^ b) - c) + e;
    else if constexpr (Type == 2)
        return ((a - b) + c) ^ e;
    else
        return ((a + b) ^ c) - e;
}

// A type-2 round right after the type-1 round that changed its input word
// h by f: its keyed input km ^ (h ^ f) is taken as (km ^ h) ^ f, where km ^ h
// is ready long before f, so that the chain goes from f to the next round's
// rotation through one instruction, not two. The empty asm keeps the
// compiler from turning it back into km ^ (h ^ f).
VORLET_WOVEN_INLINE u32 nextTypeTwoInput(u32 km, u32 h, u32 f)
{
    u32 early = km ^ h;
    asm("" : "+r"(early));
    return early ^ f;
}

// ---- CAST-128: rounds 0 to 15 of a block, the halves updated in turn.
// Round I reads one half and changes the other; a type-2 round (I % 3 ==
// 1) takes its keyed input from the round before it (c1Next).

template <int I>
VORLET_WOVEN_INLINE void c1Round(const Ctx& k, State& s)
{
    constexpr int type = I % 3 + 1;
    u32& h = I % 2 == 0 ? s.cl : s.cr;
    const u32 d = I % 2 == 0 ? s.cr : s.cl;
    const u32 j = type == 2 ? s.c1Next : castIn<type>(d, k.t.c1Km[I]);
    const u32 f = castF<type>(k, j, k.t.c1Kr[I]);
    if constexpr (type == 1 && I + 1 < 16)
        s.c1Next = nextTypeTwoInput(k.t.c1Km[I + 1], h, f);
    h ^= f;
}

VORLET_WOVEN_INLINE void c1Begin(State& s, const uint8_t* p)
{
    s.cl ^= vorlet::loadBE32(p);
    s.cr ^= vorlet::loadBE32(p + 4);
}

VORLET_WOVEN_INLINE void c1End(State& s, uint8_t* p)
{
    std::swap(s.cl, s.cr);
    vorlet::storeBE32(p, s.cl);
    vorlet::storeBE32(p + 4, s.cr);
}

// ---- CAST-256: round n of 48 is step n % 4 of quad-round n / 4, forward
// (C ^= f1(D), B ^= f2(C), A ^= f3(B), D ^= f1(A)) for the first six and
// reversed for the last six.

template <int N>
VORLET_WOVEN_INLINE void c2Round(const Ctx& k, State& s)
{
    constexpr int q = N / 4;
    constexpr int step = q < 6 ? N % 4 : 3 - N % 4;
    constexpr int i = 4 * q + step;
    if constexpr (step == 0)
        s.c ^= castF<1>(k, castIn<1>(s.d, k.t.c2Km[i]), k.t.c2Kr[i]);
    else if constexpr (step == 1)
        s.b ^= castF<2>(k, castIn<2>(s.c, k.t.c2Km[i]), k.t.c2Kr[i]);
    else if constexpr (step == 2)
        s.a ^= castF<3>(k, castIn<3>(s.b, k.t.c2Km[i]), k.t.c2Kr[i]);
    else
        s.d ^= castF<1>(k, castIn<1>(s.a, k.t.c2Km[i]), k.t.c2Kr[i]);
}

VORLET_WOVEN_INLINE void c2Begin(State& s, const uint8_t* p)
{
    s.a ^= vorlet::loadBE32(p);
    s.b ^= vorlet::loadBE32(p + 4);
    s.c ^= vorlet::loadBE32(p + 8);
    s.d ^= vorlet::loadBE32(p + 12);
}

VORLET_WOVEN_INLINE void c2End(const State& s, uint8_t* p)
{
    vorlet::storeBE32(p, s.a);
    vorlet::storeBE32(p + 4, s.b);
    vorlet::storeBE32(p + 8, s.c);
    vorlet::storeBE32(p + 12, s.d);
}

// ---- The woven step.

enum : unsigned { BF = 1, TF = 2, C1 = 4, C2 = 8 };

// Slot S of 16 for the layers in Mask. The 64-bit ciphers run two blocks
// per position, eight slots each.
template <unsigned Mask, int S>
VORLET_WOVEN_INLINE void slot(const Ctx& k, State& s, uint8_t* pBf, uint8_t* pTf, uint8_t* pC1, uint8_t* pC2)
{
    constexpr int half = S / 8; // the 8-byte block of the 64-bit ciphers
    constexpr int r = S % 8;    // its slot
    if constexpr (Mask & C2) {
        if constexpr (S == 0)
            c2Begin(s, pC2);
        c2Round<3 * S>(k, s);
        c2Round<3 * S + 1>(k, s);
        c2Round<3 * S + 2>(k, s);
    }
    if constexpr (Mask & C1) {
        if constexpr (r == 0)
            c1Begin(s, pC1 + 8 * half);
        c1Round<2 * r>(k, s);
        c1Round<2 * r + 1>(k, s);
    }
    if constexpr (Mask & BF) {
        if constexpr (r == 0)
            bfBegin(k, s, pBf + 8 * half);
        bfRound<2 * r + 1>(k, s);
        bfRound<2 * r + 2>(k, s);
    }
    if constexpr (Mask & TF) {
        if constexpr (S == 0)
            tfBegin(k, s, pTf);
        tfRound<S>(k, s);
        if constexpr (S == 15)
            tfEnd(k, s, pTf);
    }
    if constexpr ((Mask & C1) && r == 7)
        c1End(s, pC1 + 8 * half);
    if constexpr ((Mask & BF) && r == 7)
        bfEnd(k, s, pBf + 8 * half);
    if constexpr ((Mask & C2) && S == 15)
        c2End(s, pC2);
}

template <unsigned Mask>
VORLET_WOVEN_INLINE void step(const Ctx& k, State& s, uint8_t* pBf, uint8_t* pTf, uint8_t* pC1, uint8_t* pC2)
{
    [&]<int... S>(std::integer_sequence<int, S...>) __attribute__((always_inline))
    {
        (slot<Mask, S>(k, s, pBf, pTf, pC1, pC2), ...);
    }
    (std::make_integer_sequence<int, 16>{});
}

// The whole pass of the layers in Mask over n positions. Step t runs the
// i-th of those layers (in layer order) on position t - i where that lies
// in the body: the first and the last steps fill and drain the pipeline,
// one layer at a time.
template <unsigned Mask>
VORLET_WOVEN_INLINE void pass(const WovenKeys& keys, u32 s24, State& io, uint8_t* data, size_t n)
{
    constexpr size_t depth = std::popcount(Mask);
    constexpr size_t lagTf = std::popcount(Mask & BF);
    constexpr size_t lagC1 = std::popcount(Mask & (BF | TF));
    constexpr size_t lagC2 = std::popcount(Mask & (BF | TF | C1));
    const Ctx k{keys, s24};
    State s = io;
    auto edge = [&](size_t t) __attribute__((always_inline))
    {
        auto at = [&](size_t lag) { return data + 16 * (t - lag); };
        auto active = [&](size_t lag) { return t >= lag && t - lag < n; };
        if ((Mask & BF) && active(0))
            step<BF>(k, s, at(0), nullptr, nullptr, nullptr);
        if ((Mask & TF) && active(lagTf))
            step<TF>(k, s, nullptr, at(lagTf), nullptr, nullptr);
        if ((Mask & C1) && active(lagC1))
            step<C1>(k, s, nullptr, nullptr, at(lagC1), nullptr);
        if ((Mask & C2) && active(lagC2))
            step<C2>(k, s, nullptr, nullptr, nullptr, at(lagC2));
    };
    size_t t = 0;
    for (; t < depth - 1; ++t)
        edge(t);
    for (; t < n; ++t) {
        uint8_t* p = data + 16 * t;
        step<Mask>(k, s, p, p - 16 * lagTf, p - 16 * lagC1, p - 16 * lagC2);
    }
    for (; t < n + depth - 1; ++t)
        edge(t);
    io = s;
}

template <unsigned Mask>
[[gnu::noinline]] void passPortable(const WovenKeys& k, State& io, uint8_t* data, size_t n)
{
    pass<Mask>(k, 24, io, data, n);
}

#if VORLET_HAVE_BMI2
// The same code where the compiler may use the BMI2 instructions: rotations
// by a constant and shifts into a new register (rorx, shrx), so that no
// word is copied before it is taken apart. The shift count is hidden from
// the compiler, which would otherwise shift by the constant in place.
template <unsigned Mask>
[[gnu::noinline]] VORLET_TARGET_BMI2 void passBmi2(const WovenKeys& k, State& io, uint8_t* data, size_t n)
{
    pass<Mask>(k, vorlet::hiddenShift24(), io, data, n);
}
#endif

template <unsigned Mask>
void runPass(bool bmi2, const WovenKeys& k, State& io, uint8_t* data, size_t n)
{
#if VORLET_HAVE_BMI2
    if (bmi2) {
        passBmi2<Mask>(k, io, data, n);
        return;
    }
#else
    (void)bmi2;
#endif
    passPortable<Mask>(k, io, data, n);
}

} // namespace

WovenCascade::WovenCascade(Ciphers& ciphers) : m_ciphers(ciphers), m_keys(), m_path(bestPath())
{
    wipe();
}

WovenCascade::~WovenCascade()
{
    wipe();
}

bool WovenCascade::available(Path path)
{
    if (path == Path::portable)
        return true;
#if VORLET_HAVE_BMI2
    return vorlet::processorHasBmi2();
#else
    return false;
#endif
}

WovenCascade::Path WovenCascade::bestPath()
{
    return available(Path::bmi2) ? Path::bmi2 : Path::portable;
}

void WovenCascade::wipe()
{
    vorlet::secureFill(*m_keys, 0xFF);
    m_loaded = false;
}

void WovenCascade::load()
{
    using vorlet::CipherInternals;
    wipe();
    // The woven step runs CAST-128's sixteen rounds; a key of 80 bits or
    // fewer would take twelve (the cascade never keys it so), and then the
    // layers run one after another.
    if (!m_ciphers.bf.Initialized() || !m_ciphers.tf.Initialized() || !m_ciphers.c1.Initialized() ||
        !m_ciphers.c2.Initialized() || m_ciphers.c1.RoundCount() != 16)
        return;
    WovenKeys& k = *m_keys;
    std::memcpy(k.castS, vorlet::castRoundTables(), sizeof k.castS);
    const auto& bf = CipherInternals::key(m_ciphers.bf);
    std::memcpy(k.bfS, bf.SBox, sizeof k.bfS);
    std::memcpy(k.bfP, bf.PBox, sizeof k.bfP);
    const auto& tf = CipherInternals::key(m_ciphers.tf);
    std::memcpy(k.tfS, tf.SBox, sizeof k.tfS);
    std::memcpy(k.tfK, tf.SubKeys, sizeof k.tfK);
    const auto& c1 = CipherInternals::key(m_ciphers.c1);
    for (int i = 0; i < 16; ++i) {
        k.c1Km[i] = c1.Subkeys[i];
        k.c1Kr[i] = (c1.Subkeys[16 + i] + 8) & 31;
    }
    const auto& c2 = CipherInternals::key(m_ciphers.c2);
    for (int q = 0; q < 12; ++q) {
        for (int j = 0; j < 4; ++j) {
            k.c2Km[4 * q + j] = c2.Km[q][j];
            k.c2Kr[4 * q + j] = (c2.Kr[q][j] + 8) & 31;
        }
    }
    m_loaded = true;
}

void WovenCascade::runLayers(unsigned layers, uint8_t* data, size_t size)
{
    // EncryptCBC takes an int32_t count: whole multiples of 16 bytes at a
    // time, which split a CBC pass without changing it.
    constexpr size_t kStep = size_t(1) << 30;
    for (size_t offset = 0; offset < size; offset += kStep) {
        const auto n = static_cast<int32_t>(std::min(kStep, size - offset));
        uint8_t* p = data + offset;
        if (layers & kBlowfish)
            m_ciphers.bf.EncryptCBC(p, p, n);
        if (layers & kTwofish)
            m_ciphers.tf.EncryptCBC(p, p, n);
        if (layers & kCast128)
            m_ciphers.c1.EncryptCBC(p, p, n);
        if (layers & kCast256)
            m_ciphers.c2.EncryptCBC(p, p, n);
    }
}

void WovenCascade::encrypt(uint8_t* data, size_t size)
{
    encryptLayers(kAllLayers, data, size);
}

void WovenCascade::encryptLayers(unsigned layers, uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    if (!m_loaded ||
        (layers != kAllLayers && layers != (kBlowfish | kTwofish) && layers != (kCast128 | kCast256) &&
         layers != (kBlowfish | kTwofish | kCast128) && layers != kCast256)) {
        runLayers(layers, data, size);
        return;
    }
    using vorlet::CipherInternals;
    const size_t n = size / 16;
    if (n > 0) {
        // Only the chaining values of these layers are read and written:
        // another thread may be running the others.
        uint8_t* cvBf = CipherInternals::chainingValue(m_ciphers.bf);
        uint8_t* cvTf = CipherInternals::chainingValue(m_ciphers.tf);
        uint8_t* cvC1 = CipherInternals::chainingValue(m_ciphers.c1);
        uint8_t* cvC2 = CipherInternals::chainingValue(m_ciphers.c2);
        State s{};
        if (layers & kBlowfish) {
            s.bl = vorlet::loadBE32(cvBf);
            s.br = vorlet::loadBE32(cvBf + 4);
        }
        if (layers & kTwofish) {
            s.t0 = vorlet::loadLE32(cvTf);
            s.t1 = vorlet::loadLE32(cvTf + 4);
            s.t2 = vorlet::loadLE32(cvTf + 8);
            s.t3 = vorlet::loadLE32(cvTf + 12);
        }
        if (layers & kCast128) {
            s.cl = vorlet::loadBE32(cvC1);
            s.cr = vorlet::loadBE32(cvC1 + 4);
        }
        if (layers & kCast256) {
            s.a = vorlet::loadBE32(cvC2);
            s.b = vorlet::loadBE32(cvC2 + 4);
            s.c = vorlet::loadBE32(cvC2 + 8);
            s.d = vorlet::loadBE32(cvC2 + 12);
        }
        const bool bmi2 = m_path == Path::bmi2;
        if (layers == kAllLayers)
            runPass<BF | TF | C1 | C2>(bmi2, *m_keys, s, data, n);
        else if (layers == (kBlowfish | kTwofish))
            runPass<BF | TF>(bmi2, *m_keys, s, data, n);
        else if (layers == (kCast128 | kCast256))
            runPass<C1 | C2>(bmi2, *m_keys, s, data, n);
        else if (layers == (kBlowfish | kTwofish | kCast128))
            runPass<BF | TF | C1>(bmi2, *m_keys, s, data, n);
        else
            runPass<C2>(bmi2, *m_keys, s, data, n);
        if (layers & kBlowfish) {
            vorlet::storeBE32(cvBf, s.bl);
            vorlet::storeBE32(cvBf + 4, s.br);
        }
        if (layers & kTwofish) {
            vorlet::storeLE32(cvTf, s.t0);
            vorlet::storeLE32(cvTf + 4, s.t1);
            vorlet::storeLE32(cvTf + 8, s.t2);
            vorlet::storeLE32(cvTf + 12, s.t3);
        }
        if (layers & kCast128) {
            vorlet::storeBE32(cvC1, s.cl);
            vorlet::storeBE32(cvC1 + 4, s.cr);
        }
        if (layers & kCast256) {
            vorlet::storeBE32(cvC2, s.a);
            vorlet::storeBE32(cvC2 + 4, s.b);
            vorlet::storeBE32(cvC2 + 8, s.c);
            vorlet::storeBE32(cvC2 + 12, s.d);
        }
        vorlet::secureFill(s, 0xFF);
    }
    if (size % 16 != 0)
        runLayers(layers, data + 16 * n, size % 16);
}

} // namespace vorlet::stx
