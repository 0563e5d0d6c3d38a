// Vorlet — start-up of the editor.
// SPDX-License-Identifier: MIT
#include "app/editorwindows.h"
#include "app/vorletapplication.h"

int main(int argc, char** argv)
{
    // The Twofish tables are constants of the program, ready before any
    // window exists.
    vorlet::ui::VorletApplication app(argc, argv);
    vorlet::ui::EditorWindows windows;
    // Showing the main window starts Document1; closing it, after the close
    // question, ends the event loop and the program.
    windows.frmMain.show();
    return app.exec();
}
