// Vorlet — the system's headers as the Windows editor includes them before
// the core's: they define RotateLeft32 and RotateRight32 as macros for their
// own rotation intrinsics, and the core's bit routines have the same names.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#undef RotateLeft32
#undef RotateRight32
