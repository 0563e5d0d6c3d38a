// Vorlet — secret memory: the parts every platform shares.
// SPDX-License-Identifier: MIT
#include "stx/securememory.h"

#include <algorithm>

#include "crypto/bitops.h"

namespace vorlet::stx {

namespace {

// Past the in-object buffer of every standard library (at most 23 bytes).
constexpr size_t MIN_SECRET_CAPACITY = 64;

} // namespace

SecretString secretString(size_t capacity)
{
    SecretString s;
    s.reserve(std::max(capacity, MIN_SECRET_CAPACITY));
    return s;
}

SecretString secretString(std::string_view bytes)
{
    SecretString s = secretString(bytes.size());
    s.assign(bytes);
    return s;
}

void wipeSecretString(SecretString& s) noexcept
{
    if (!s.empty())
        vorlet::secureFill(s.data(), 0, s.size());
    s.clear();
}

void assignSecret(SecretString& target, std::string_view bytes)
{
    wipeSecretString(target);
    // A string still in its in-object buffer gets room in secret memory
    // first; one that is there already keeps its room when it is enough.
    target.reserve(std::max(bytes.size(), MIN_SECRET_CAPACITY));
    target.assign(bytes);
}

bool sameSecret(std::string_view first, std::string_view second) noexcept
{
    const size_t length = std::max(first.size(), second.size());
    unsigned difference = first.size() ^ second.size() ? 1U : 0U;
    for (size_t i = 0; i < length; ++i) {
        const auto a = static_cast<unsigned char>(i < first.size() ? first[i] : 0);
        const auto b = static_cast<unsigned char>(i < second.size() ? second[i] : 0);
        difference |= static_cast<unsigned>(a ^ b);
    }
    return difference == 0;
}

} // namespace vorlet::stx
