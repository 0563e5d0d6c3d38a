// Vorlet — who makes the program and where to find them: the one set of
// settings shown by the About box and the integrity message.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace vorlet::editor::product {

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
inline std::string makerAndProduct()
{
    return std::string(kMaker) + ": " + kName;
}

/** The rights notice, with the year and the maker's name (UTF-8: the sign is U+00A9). */
inline std::string rightsNotice()
{
    return "Copyright \xC2\xA9 " + std::to_string(kCopyrightYear) + " " + kMaker + ". Released under the MIT licence.";
}

/** The note on the maker's encryption tool that Vorlet grew out of, with the web address. */
inline std::string basedOnNote()
{
    return std::string(kName) + " is built on the file encryption tool of the " + kMaker +
        ", which we recommend for protecting files of any kind. Find it at " + kWebAddress;
}

} // namespace vorlet::editor::product
