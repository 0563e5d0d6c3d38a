// Vorlet — the editor's command line.
// SPDX-License-Identifier: MIT
#include "editor/commandline.h"

#include <string_view>

#include "editor/productinfo.h"

namespace vorlet::editor {

// Walks the arguments once, left to right. Help returns at once, so "--bogus --help" still prints
// the help. Version and unknown options only set the action and the loop goes on, so a later
// "--help" can still win. Only the first unknown option is reported, and an error is never
// replaced by Version: both "--version --bogus" and "--bogus --version" end as Error.
CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine result;
    std::vector<std::string> files;
    // Cleared by the first "--". From then on every argument is a file, even "-h" or a second
    // "--".
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "-h" || argument == "--help")) {
            // Help wins over everything else on the line, errors included:
            // whoever asks for it wants to learn how to write the line.
            return CommandLine{CommandLine::Action::Help, {}, {}};
        } else if (options && argument == "--version") {
            if (result.action != CommandLine::Action::Error)
                result.action = CommandLine::Action::Version;
        } else if (options && argument.size() > 1 && argument.front() == '-') {
            if (result.action != CommandLine::Action::Error)
                result = CommandLine{CommandLine::Action::Error, {}, "unknown option '" + argument + "'"};
        } else {
            files.push_back(argument);
        }
    }
    // Help, Version and Error return before the file checks, so "--version a b" prints the version
    // and ignores both files.
    if (result.action != CommandLine::Action::Edit)
        return result;
    if (files.size() > 1)
        return CommandLine{CommandLine::Action::Error, {}, "only one file can be opened at a time"};
    // Catches an explicit empty argument such as "". Without it, a file of "" would look like no
    // file at all and start a new document.
    if (!files.empty() && files.front().empty())
        return CommandLine{CommandLine::Action::Error, {}, "the file name is empty"};
    if (!files.empty())
        result.file = files.front();
    return result;
}

std::string helpText()
{
    return "Usage: vorlet [OPTION] [FILE]\n"
           "Edit text that is kept only in encrypted Secure Text Files (.stx).\n"
           "With FILE, ask for its password and open it; without, start a new document.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "  --             end of options: a FILE that starts with '-' follows\n";
}

std::string versionText()
{
    std::string_view version = product::kVersion;
    // Drops the "Version " prefix (8 characters) when the product string has it, so the line reads
    // as name, space, bare version.
    if (version.starts_with("Version "))
        version.remove_prefix(8);
    return std::string(product::kName) + " " + std::string(version) + "\n";
}

std::string errorText(const CommandLine& commandLine)
{
    return "vorlet: " + commandLine.error + "\nTry 'vorlet --help' for more information.\n";
}

} // namespace vorlet::editor
