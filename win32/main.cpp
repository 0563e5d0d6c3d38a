// Vorlet — start-up of the Windows editor.
// SPDX-License-Identifier: MIT
#include <windows.h>
#include <commctrl.h>

#include "win32/editorwindows.h"
#include "win32/messageboxes.h"
#include "win32/messageloop.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PAGESCROLLER_CLASS | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    try {
        vorlet::win32::EditorWindows windows;
        // Showing the main window starts Document1; closing it, after the
        // close question, ends the message loop and the program.
        windows.frmMain.show(showCommand);
        return vorlet::win32::runMessageLoop();
    } catch (...) {
        vorlet::win32::reportCurrentException();
        return 1;
    }
}
