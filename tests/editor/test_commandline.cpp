// Vorlet — tests of the editor's command line.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "editor/commandline.h"

using vorlet::editor::CommandLine;
using vorlet::editor::parseCommandLine;
using Action = CommandLine::Action;

// The cases show "--" turning the next argument into a file even when it looks like an option,
// help winning over a file or an earlier unknown option, version winning over a file but not over
// an unknown option after it, and two files or an empty argument being errors.
TEST(CommandLine, ReadsFileHelpVersionAndErrors)
{
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::string file;
    };
    const Case cases[] = {
        {{}, Action::Edit, ""},
        {{"notes.stx"}, Action::Edit, "notes.stx"},
        {{"/home/u/Gr\xC3\xBC\xC3\x9F"
          "e.stx"},
         Action::Edit,
         "/home/u/Gr\xC3\xBC\xC3\x9F"
         "e.stx"},
        {{"-"}, Action::Edit, "-"},
        {{"--", "-odd.stx"}, Action::Edit, "-odd.stx"},
        {{"--", "--help"}, Action::Edit, "--help"},
        {{"--help"}, Action::Help, ""},
        {{"-h"}, Action::Help, ""},
        {{"a.stx", "--help"}, Action::Help, ""},
        {{"--bogus", "-h"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"a.stx", "--version"}, Action::Version, ""},
        {{"--bogus"}, Action::Error, ""},
        {{"--version", "-x"}, Action::Error, ""},
        {{"a.stx", "b.stx"}, Action::Error, ""},
        {{""}, Action::Error, ""},
    };
    for (const Case& c : cases) {
        // Each argument is bracketed so an empty one stays visible in the trace: {""} shows as "
        // []".
        std::string line;
        for (const std::string& a : c.arguments)
            line += " [" + a + "]";
        SCOPED_TRACE(line);
        const CommandLine parsed = parseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.file, c.file);
        // The error text is filled exactly when the action is Error, and empty for Edit, Help and
        // Version.
        EXPECT_EQ(parsed.error.empty(), c.action != Action::Error);
    }
}

TEST(CommandLine, Texts)
{
    EXPECT_EQ(vorlet::editor::versionText(), "Vorlet 1.0 (Build 328)\n");
    const std::string help = vorlet::editor::helpText();
    EXPECT_TRUE(help.starts_with("Usage: vorlet [OPTION] [FILE]\n"));
    EXPECT_NE(help.find("--version"), std::string::npos);
    // errorText quotes the unknown option from the parsed result and adds a pointer to --help on a
    // second line.
    const CommandLine bad = parseCommandLine({"--bogus"});
    EXPECT_EQ(vorlet::editor::errorText(bad),
              "vorlet: unknown option '--bogus'\nTry 'vorlet --help' for more information.\n");
}
