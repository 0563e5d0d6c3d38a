// Vorlet — the editor's command line: a file to open, --help, --version.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace vorlet::editor {

/** What the editor's command line asks for. */
struct CommandLine {
    enum class Action {
        Edit,    ///< start the editor, opening file when it is not empty
        Help,    ///< print helpText() on standard output and exit with 0
        Version, ///< print versionText() on standard output and exit with 0
        Error,   ///< print error and a hint on standard error and exit with 2
    };
    Action action = Action::Edit;
    /** The file to open (UTF-8, as given: relative to the working folder or absolute); empty for none. */
    std::string file;
    /** For Action::Error: what is wrong, one line. */
    std::string error;
};

/**
 * Reads the arguments that follow the program's name (UTF-8). "-h" and
 * "--help" ask for the help, "--version" for the version, whatever else is
 * given; "--" ends the options, so a file whose name starts with '-' can be
 * named after it. At most one file.
 */
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

/** The usage text, lines ending in '\n'. */
std::string helpText();
/** The version line, ending in '\n'. */
std::string versionText();
/** The hint printed after an error, ending in '\n'. */
std::string errorText(const CommandLine& commandLine);

} // namespace vorlet::editor
