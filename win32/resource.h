// Vorlet — the identifiers of the Windows editor's resources.
// SPDX-License-Identifier: MIT
#pragma once

// The application's icon: the lowest number, so the shell shows it for the file.
#define IDI_VORLET 1

// The image list of the toolbar and the menus, in its index order: new file,
// open file, save file, print, cut, copy, paste, undo, time and date.
#define IDI_IMAGE_FIRST 100
#define IDI_IMAGE_NEW 100
#define IDI_IMAGE_OPEN 101
#define IDI_IMAGE_SAVE 102
#define IDI_IMAGE_PRINT 103
#define IDI_IMAGE_CUT 104
#define IDI_IMAGE_COPY 105
#define IDI_IMAGE_PASTE 106
#define IDI_IMAGE_UNDO 107
#define IDI_IMAGE_TIMEDATE 108
#define IMAGE_COUNT 9

// The About box's logo.
#define IDI_LOGO 200
