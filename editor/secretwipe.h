// Vorlet — wiping passwords held by the editor once they are no longer needed.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <QString>

#include "crypto/bitops.h"

namespace vorlet::ui {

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

/** Replaces target by the bytes of source and wipes both the old target and source. */
inline void replaceSecret(std::string& target, std::string& source)
{
    wipeSecret(target);
    target.assign(source);
    wipeSecret(source);
}

} // namespace vorlet::ui
