// Vorlet — the four windows of the editor, created at start-up in their
// order and living until the program ends.
// SPDX-License-Identifier: MIT
#pragma once

#include "app/aboutbox.h"
#include "app/mainwindow.h"
#include "app/pwopen.h"
#include "app/pwsave.h"

namespace vorlet::ui {

/**
 * The main window, the About box, the open prompt and the save prompt,
 * created in that order (the order of the members); the main window is the
 * first, so it is the application's main window.
 */
struct EditorWindows {
    EditorWindows();

    TfrmMain frmMain;
    TfrmAbout frmAbout;
    TfrmPwOpen frmPwOpen;
    Tfrmpwsave frmpwsave;
};

} // namespace vorlet::ui
