// Vorlet — bit routines shared by the ciphers and the hashes: rotations, byte
// swap, buffer XOR, byte-order loads and stores, and wiping that the compiler
// cannot drop.
// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The Windows headers (winnt.h) define these two names as macros; whoever
// includes them first, here they are the functions below.
#undef RotateLeft32
#undef RotateRight32

/** The 32-bit value rotated left by count modulo 32; counts 0 and 32 return it unchanged. */
inline uint32_t RotateLeft32(uint32_t value, uint8_t count)
{
    const unsigned c = count & 31u;
    return (value << c) | (value >> ((32u - c) & 31u));
}

/** The 32-bit value rotated right by count modulo 32. */
inline uint32_t RotateRight32(uint32_t value, uint8_t count)
{
    const unsigned c = count & 31u;
    return (value >> c) | (value << ((32u - c) & 31u));
}

/** The four bytes of value in reverse order. */
inline uint32_t SwapBytes32(uint32_t value)
{
    return __builtin_bswap32(value);
}

/**
 * dest[i] := a[i] xor b[i] for i = 0 .. count-1, in ascending order.
 * A count of 0 or less does nothing; dest may be the same memory as a or b.
 */
void XorBuffers(const void* a, const void* b, void* dest, int32_t count);

namespace vorlet {

// Byte-order loads and stores. memcpy compiles to one move (plus a byte swap
// where the byte order differs from the machine's) and is safe for unaligned
// buffers.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
static_assert(kLittleEndian || std::endian::native == std::endian::big, "mixed-endian machines are not supported");

inline uint32_t loadBE32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return kLittleEndian ? __builtin_bswap32(v) : v;
}

inline void storeBE32(uint8_t* p, uint32_t v)
{
    if constexpr (kLittleEndian)
        v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

inline uint32_t loadLE32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return kLittleEndian ? v : __builtin_bswap32(v);
}

inline void storeLE32(uint8_t* p, uint32_t v)
{
    if constexpr (!kLittleEndian)
        v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

inline uint64_t loadLE64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return kLittleEndian ? v : __builtin_bswap64(v);
}

inline void storeLE64(uint8_t* p, uint64_t v)
{
    if constexpr (!kLittleEndian)
        v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

/**
 * Fills size bytes at p with value. The write is kept even when the memory is
 * never read again (a destructor's wipe), since the compiler must assume the
 * barrier reads it.
 */
inline void secureFill(void* p, uint8_t value, size_t size)
{
    std::memset(p, value, size);
    asm volatile("" : : "r"(p) : "memory");
}

/** Object-sized secureFill for arrays and plain structs. */
template <class T>
inline void secureFill(T& object, uint8_t value)
{
    secureFill(&object, value, sizeof(T));
}

} // namespace vorlet
