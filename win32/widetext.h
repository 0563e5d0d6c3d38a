// Vorlet — text across the Win32 edge: the editor works in UTF-8, the
// windows in UTF-16.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "stx/utf16.h"

namespace vorlet::win32 {

// UTF-8 to UTF-16 and back, what is not well-formed becoming U+FFFD.
using vorlet::stx::toUtf8;
using vorlet::stx::toWide;

/**
 * A file dialog's filter from its written form, pairs of description and
 * pattern joined by "|" ("Secure Text File|*.stx|All Files|*.*"), to the
 * form the dialogs take: each part ended by a zero character, and one more
 * zero at the end.
 */
std::wstring fileDialogFilter(std::wstring_view written);

/** Overwrites a string's characters with zeros in a way the compiler keeps, then empties it. */
void wipeWide(std::wstring& text) noexcept;

} // namespace vorlet::win32
