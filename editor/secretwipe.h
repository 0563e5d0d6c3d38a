// Vorlet — wiping passwords and plaintext held by the editor once they are no
// longer needed.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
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

} // namespace vorlet::editor
