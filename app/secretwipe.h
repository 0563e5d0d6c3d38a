// Vorlet — wiping passwords that the Qt windows hold as text once they are no
// longer needed.
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "crypto/bitops.h"
#include "editor/secretwipe.h"

namespace vorlet::ui {

using vorlet::editor::replaceSecret;
using vorlet::editor::wipeSecret;

/**
 * Overwrites the characters and empties the string. A QString shares its data
 * implicitly; only this copy's characters can be reached, so the caller
 * wipes a text it took from a field before anything else copies it.
 */
inline void wipeSecret(QString& secret)
{
    if (!secret.isEmpty() && !secret.isDetached())
        secret = QString(); // shared: overwriting would only detach a fresh copy
    else if (!secret.isEmpty())
        vorlet::secureFill(secret.data(), 0, static_cast<size_t>(secret.size()) * sizeof(QChar));
    secret.clear();
}

} // namespace vorlet::ui
