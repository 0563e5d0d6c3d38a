// Vorlet — the hash component base.
// SPDX-License-Identifier: MIT
#include "crypto/hash.h"

#include <algorithm>
#include <limits>

void TDCP_hash::UpdateString(const std::string& text)
{
    if (text.empty()) {
        // Still refuses an uninitialised component, as Update does.
        Update(text.data(), 0);
        return;
    }
    // Texts longer than a 32-bit count are fed in pieces.
    constexpr size_t kPiece = std::numeric_limits<int32_t>::max() & ~size_t(63);
    for (size_t offset = 0; offset < text.size(); offset += kPiece) {
        const size_t n = std::min(kPiece, text.size() - offset);
        Update(text.data() + offset, static_cast<int32_t>(n));
    }
}
