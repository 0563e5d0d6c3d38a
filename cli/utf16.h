// Vorlet — vorlet-cli on Windows: UTF-8 and UTF-16, converted at the Win32
// edge (command line, console, the temporary file's name).
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlet::cli {

/** The UTF-8 form of UTF-16 text; none when it holds an unpaired surrogate. */
std::optional<std::string> toUtf8(std::wstring_view text);

/** The UTF-16 form of UTF-8 text (invalid bytes become U+FFFD). */
std::wstring toUtf16(std::string_view text);

} // namespace vorlet::cli
