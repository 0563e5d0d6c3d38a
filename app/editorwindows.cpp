// Vorlet — the four windows of the editor.
// SPDX-License-Identifier: MIT
#include "app/editorwindows.h"

namespace vorlet::ui {

EditorWindows::EditorWindows()
{
    frmMain.setDialogs(&frmAbout, &frmPwOpen, &frmpwsave);
}

} // namespace vorlet::ui
