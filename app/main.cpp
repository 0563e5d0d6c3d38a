// Vorlet — start-up of the editor.
// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>
#include <vector>

#include <QTimer>

#include "app/editorwindows.h"
#include "app/vorletapplication.h"
#include "editor/commandline.h"
#include "editor/documentcommands.h"
#include "stx/processhardening.h"

namespace {

// Prints a text on a stream, whole, and tells whether it got there.
bool print(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

// Answers --help, --version and a wrong command line; -1 when the editor is to start.
int answer(const vorlet::editor::CommandLine& commandLine)
{
    using Action = vorlet::editor::CommandLine::Action;
    switch (commandLine.action) {
    case Action::Help:
        return print(stdout, vorlet::editor::helpText()) ? 0 : 1;
    case Action::Version:
        return print(stdout, vorlet::editor::versionText()) ? 0 : 1;
    case Action::Error:
        print(stderr, vorlet::editor::errorText(commandLine));
        return 2;
    case Action::Edit:
        break;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any password or text is in memory: no core image of it, no
    // debugger or other process of the user reading it.
    vorlet::stx::hardenProcess();
    // --help and --version answer before any window system is needed, so
    // they work without a display. The toolkit's own options are still in
    // argv here, so anything else waits until the application has taken them.
    const std::vector<std::string> raw(argv + (argc > 0 ? 1 : 0), argv + argc);
    const vorlet::editor::CommandLine early = vorlet::editor::parseCommandLine(raw);
    if (early.action == vorlet::editor::CommandLine::Action::Help ||
        early.action == vorlet::editor::CommandLine::Action::Version)
        return answer(early);

    // The Twofish tables are constants of the program, ready before any
    // window exists.
    vorlet::ui::VorletApplication app(argc, argv);
    std::vector<std::string> arguments;
    for (const QString& argument : app.arguments().mid(1))
        arguments.push_back(argument.toStdString());
    const vorlet::editor::CommandLine commandLine = vorlet::editor::parseCommandLine(arguments);
    if (const int exitCode = answer(commandLine); exitCode >= 0)
        return exitCode;

    vorlet::ui::EditorWindows windows;
    // Showing the main window starts Document1; closing it, after the close
    // question, ends the event loop and the program.
    windows.frmMain.show();
    // A file named on the command line opens once the event loop runs, so
    // the main window is on screen behind its password prompt, and an I/O
    // error reaches the error report like any other.
    if (!commandLine.file.empty()) {
        QTimer::singleShot(0, &windows.frmMain,
                           [&windows, file = commandLine.file] { windows.frmMain.commands().openAtStart(file); });
    }
    return app.exec();
}
