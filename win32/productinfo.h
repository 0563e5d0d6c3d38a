// Vorlet — who makes the program and where to find them, as the Windows
// editor's About box and integrity message show it.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace vorlet::win32::product {

/** The product's name, also the application title. */
inline constexpr wchar_t kName[] = L"Vorlet";
/** The maker's name. */
inline constexpr wchar_t kMaker[] = L"Vorlet Project";
/** Where the maker publishes the integrity check value of each release. */
inline constexpr wchar_t kWebAddress[] = L"https://vorlet.example.org";
/** Version and build shown in the About box. */
inline constexpr wchar_t kVersion[] = L"Version 1.0 (Build 328)";

/** The maker's name followed by the product's name. */
inline std::wstring makerAndProduct()
{
    return std::wstring(kMaker) + L": " + kName;
}

/** The rights notice, with the year and the maker's name. */
inline std::wstring rightsNotice()
{
    return std::wstring(L"Copyright \u00A9 2026 ") + kMaker + L". Released under the MIT licence.";
}

/** The note on the maker's encryption tool that Vorlet grew out of, with the web address. */
inline std::wstring basedOnNote()
{
    return std::wstring(kName) + L" is built on the file encryption tool of the " + kMaker +
           L", which we recommend for protecting files of any kind. Find it at " + kWebAddress;
}

} // namespace vorlet::win32::product
