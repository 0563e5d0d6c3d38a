// Vorlet — the SHA-1 digest of bytes in one Update, for the SHA-1 tests.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "crypto/sha1.h"

inline std::vector<uint8_t> sha1Digest(const std::vector<uint8_t>& data)
{
    TDCP_sha1 sha(nullptr);
    sha.Init();
    sha.Update(data.data(), static_cast<int32_t>(data.size()));
    std::vector<uint8_t> out(20);
    sha.Final(out.data());
    return out;
}
