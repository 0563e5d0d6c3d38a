// Vorlet — the password entry fields of the two prompts: each character shown
// as "*", and the typed text taken out and wiped without leaving copies.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>

#include "stx/securememory.h"

namespace vorlet::win32 {

/** Makes an EDIT control a password field showing "*" for each character. */
void makePasswordField(HWND field);

/**
 * The field's text as UTF-8, written straight into secret memory; the UTF-16
 * copy read from the control is wiped.
 */
vorlet::stx::SecretString passwordText(HWND field);

/** Whether two fields hold exactly the same text (case-sensitive, code unit by code unit). */
bool sameText(HWND first, HWND second);

/** Empties the field and its undo buffer, which would otherwise keep the typed characters. */
void clearPasswordField(HWND field);

} // namespace vorlet::win32
