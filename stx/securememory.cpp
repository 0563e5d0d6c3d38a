// Vorlet — secret memory: the parts every platform shares.
// SPDX-License-Identifier: MIT
#include "stx/securememory.h"

#include "crypto/bitops.h"

namespace vorlet::stx {

SecretString secretString(size_t capacity)
{
    SecretString s;
    // Past the in-object buffer of every standard library (at most 23 bytes).
    s.reserve(capacity < 64 ? 64 : capacity);
    return s;
}

void wipeSecretString(SecretString& s) noexcept
{
    if (!s.empty())
        vorlet::secureFill(s.data(), 0, s.size());
    s.clear();
}

} // namespace vorlet::stx
