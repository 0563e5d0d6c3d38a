// Vorlet — start-up of the Windows editor.
// SPDX-License-Identifier: MIT
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/commandline.h"
#include "stx/processhardening.h"
#include "win32/editorwindows.h"
#include "win32/messageboxes.h"
#include "win32/messageloop.h"
#include "win32/widetext.h"

namespace {

// The arguments after the program's name, as UTF-8.
std::vector<std::string> arguments()
{
    std::vector<std::string> result;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return result;
    for (int i = 1; i < count; ++i)
        result.push_back(vorlet::win32::toUtf8(words[i]));
    LocalFree(words);
    return result;
}

// A program with windows has no console of its own: the text goes to the
// console it was started from, or else into a message box.
void tell(const std::string& text, bool isError)
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (FILE* out = std::fopen("CONOUT$", "w")) {
            std::fputs(text.c_str(), out);
            std::fclose(out);
            return;
        }
    }
    MessageBoxW(nullptr, vorlet::win32::toWide(text).c_str(), vorlet::win32::kApplicationTitle,
                MB_OK | (isError ? MB_ICONERROR : MB_ICONINFORMATION));
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    // Before any DLL is loaded: DLLs come from the system's folder alone,
    // never from the program's folder or the current one, where anyone who
    // can write there could put a DLL of the same name. The windowing DLLs
    // are delay-loaded (see CMakeLists.txt), so they and everything they
    // import load only now, under this rule.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Wine's own windowing libraries load msimg32 and imm32 on first use by
    // the search order the process started with, which the call above does
    // not narrow there; loaded from the system's folder now, they are found
    // loaded then. (Windows takes them from there anyway.) Kept for the
    // process's life.
    for (const wchar_t* dll : {L"msimg32.dll", L"imm32.dll"})
        LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Before any password or text is in memory: no crash dump of it, no
    // other process of the user reading it.
    vorlet::stx::hardenProcess();
    using vorlet::editor::CommandLine;
    const CommandLine commandLine = vorlet::editor::parseCommandLine(arguments());
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        tell(vorlet::editor::helpText(), false);
        return 0;
    case CommandLine::Action::Version:
        tell(vorlet::editor::versionText(), false);
        return 0;
    case CommandLine::Action::Error:
        tell(vorlet::editor::errorText(commandLine), true);
        return 2;
    case CommandLine::Action::Edit:
        break;
    }

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PAGESCROLLER_CLASS | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    try {
        vorlet::win32::EditorWindows windows;
        // Showing the main window starts Document1; closing it, after the
        // close question, ends the message loop and the program. A file
        // named on the command line (as Explorer names a double-clicked
        // one) opens once the window is on screen.
        windows.frmMain.show(showCommand);
        if (!commandLine.file.empty())
            windows.frmMain.openWhenShown(commandLine.file);
        return vorlet::win32::runMessageLoop();
    } catch (...) {
        vorlet::win32::reportCurrentException();
        return 1;
    }
}
