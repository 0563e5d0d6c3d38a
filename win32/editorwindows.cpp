// Vorlet — the four windows of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/editorwindows.h"

namespace vorlet::win32 {

EditorWindows::EditorWindows() : frmAbout(frmMain.handle()), frmPwOpen(frmMain.handle()), frmpwsave(frmMain.handle())
{
    frmMain.setDialogs(&frmAbout, &frmPwOpen, &frmpwsave);
}

} // namespace vorlet::win32
