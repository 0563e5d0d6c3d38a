// Vorlet — wiping passwords and plaintext held by the editor once they are no
// longer needed.
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/bitops.h"

namespace vorlet::editor {

/** Overwrites the bytes with zeros (a write the compiler keeps) and empties the string. */
inline void wipeSecret(std::string& secret)
{
    vorlet::secureFill(secret.data(), 0, secret.size());
    secret.clear();
}

inline void wipeSecret(std::vector<std::string>& secrets)
{
    for (auto& s : secrets)
        wipeSecret(s);
    secrets.clear();
}

/** Replaces target by the bytes of source and wipes both the old target and source. */
inline void replaceSecret(std::string& target, std::string& source)
{
    wipeSecret(target);
    target.assign(source);
    wipeSecret(source);
}

/**
 * Whether two secrets hold the same bytes. Every byte is looked at whatever
 * the others hold, so the time taken tells nothing of where they differ.
 */
inline bool sameSecret(std::string_view first, std::string_view second)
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

} // namespace vorlet::editor
