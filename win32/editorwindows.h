// Vorlet — the four windows of the Windows editor, created at start-up in
// their order and living until the program ends.
// SPDX-License-Identifier: MIT
#pragma once

#include "win32/aboutbox.h"
#include "win32/mainwindow.h"
#include "win32/pwopen.h"
#include "win32/pwsave.h"

namespace vorlet::win32 {

/**
 * The main window, the About box, the open prompt and the save prompt,
 * created in that order (the order of the members); the other three are
 * owned by the main window, so they stay above it.
 */
struct EditorWindows {
    EditorWindows();

    TfrmMain frmMain;
    TfrmAbout frmAbout;
    TfrmPwOpen frmPwOpen;
    Tfrmpwsave frmpwsave;
};

} // namespace vorlet::win32
