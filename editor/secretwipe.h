// Vorlet — wiping passwords and plaintext held by the editor once they are no
// longer needed.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "crypto/bitops.h"

namespace vorlet::editor {

/** Overwrites the bytes with zeros (a write the compiler keeps) and empties the string. */
inline void wipeSecret(std::string& secret)
{
    vorlet::secureFill(secret.data(), 0, secret.size());
    secret.clear();
}

} // namespace vorlet::editor
