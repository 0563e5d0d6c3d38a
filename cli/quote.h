// Vorlet — vorlet-cli: names as messages show them, so that a name cannot
// steer the terminal that shows the message.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace vorlet::cli {

/**
 * A name (a path, an argument) in double quotes, as messages show it. A
 * name of printable characters is shown as it is: "notes.stx",
 * "C:\Users\me\notes.stx". A name holding anything a terminal could take
 * for a command (a control character such as ESC, a C1 control character,
 * or bytes that are not UTF-8) is shown escaped as in C: each such byte as a
 * backslash and three octal digits, a newline, tab or carriage return as
 * \n, \t or \r, and then also a backslash as \\ and a quote as \", so that
 * the escaped form reads back one way only: "a\033]0;title\007b".
 */
std::string quoted(std::string_view name);

/** Whether quoted() escapes name: whether it holds anything that could steer a terminal. */
bool hasControlCharacters(std::string_view name);

} // namespace vorlet::cli
