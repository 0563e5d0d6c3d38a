// Vorlet — who makes the program and where to find them: the one set of
// settings shown by the About box and the integrity message.
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace vorlet::product {

/** The product's name, also the application title. */
inline constexpr char kName[] = "Vorlet";
/** The maker's name. */
inline constexpr char kMaker[] = "Vorlet Project";
/** Where the maker publishes the integrity check value of each release. */
inline constexpr char kWebAddress[] = "https://vorlet.example.org";
/** Version and build shown in the About box. */
inline constexpr char kVersion[] = "Version 1.0 (Build 328)";
/** Year of the rights notice. */
inline constexpr int kCopyrightYear = 2026;

/** The maker's name followed by the product's name. */
inline QString makerAndProduct()
{
    return QStringLiteral("%1: %2").arg(QLatin1String(kMaker), QLatin1String(kName));
}

/** The rights notice, with the year and the maker's name. */
inline QString rightsNotice()
{
    return QStringLiteral("Copyright \u00A9 %1 %2. Released under the MIT licence.")
        .arg(kCopyrightYear)
        .arg(QLatin1String(kMaker));
}

/** The note on the maker's encryption tool that Vorlet grew out of, with the web address. */
inline QString basedOnNote()
{
    return QStringLiteral("%1 is built on the file encryption tool of the %2, which we recommend "
                          "for protecting files of any kind. Find it at %3")
        .arg(QLatin1String(kName), QLatin1String(kMaker), QLatin1String(kWebAddress));
}

} // namespace vorlet::product
