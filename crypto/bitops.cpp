// Vorlet — bit routines.
// SPDX-License-Identifier: MIT
#include "crypto/bitops.h"

#include "crypto/byteindices.h"

void XorBuffers(const void* a, const void* b, void* dest, int32_t count)
{
    const auto* pa = static_cast<const uint8_t*>(a);
    const auto* pb = static_cast<const uint8_t*>(b);
    auto* pd = static_cast<uint8_t*>(dest);
    int32_t i = 0;
    // Eight bytes at a time; dest may alias a or b exactly, and each word is
    // read before it is written, so the result equals the byte-wise loop.
    for (; i + 8 <= count; i += 8)
        vorlet::storeLE64(pd + i, vorlet::loadLE64(pa + i) ^ vorlet::loadLE64(pb + i));
    for (; i < count; ++i)
        pd[i] = static_cast<uint8_t>(pa[i] ^ pb[i]);
}

bool vorlet::processorHasBmi2()
{
#if VORLET_HAVE_BMI2
    static const bool hasBmi2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("bmi") != 0 && __builtin_cpu_supports("bmi2") != 0;
    }();
    return hasBmi2;
#else
    return false;
#endif
}
