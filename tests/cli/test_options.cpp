// Vorlet tests — vorlet-cli's command line: what is accepted and what it
// becomes, and what is refused as a usage error (status 2) with which
// message. Built and run on Linux and, under Wine, on Windows.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"

namespace {

using vorlet::cli::Command;
using vorlet::cli::Options;
using Args = std::vector<std::string>;

struct Accepted {
    Args args;
    Command command;
    std::optional<std::string> output = {};
    std::optional<std::string> passwordFile = {};
    std::optional<int> passwordFd = {};
    Args operands = {};
    bool allowEmptyPassword = false;
};

TEST(CliOptions, AcceptedCommandLines)
{
    const std::vector<Accepted> cases = {
        {{"--help"}, Command::Help},
        {{"-h"}, Command::Help},
        {{"help"}, Command::Help},
        {{"--version"}, Command::Version},
        // --help anywhere wins over everything else.
        {{"decrypt", "-o", "x", "--help", "--bogus"}, Command::Help},
        {{"encrypt"}, Command::Encrypt},
        {{"encrypt", "--password-file", "pw", "-o", "out.stx", "in"}, Command::Encrypt, "out.stx", "pw", {}, {"in"}},
        {{"encrypt", "in", "--password-fd", "0", "-o", "-"}, Command::Encrypt, "-", {}, 0, {"in"}},
        {{"decrypt", "--password-file=p w", "-oOUT", "-"}, Command::Decrypt, "OUT", "p w", {}, {"-"}},
        {{"decrypt", "--output=x", "--password-fd=7"}, Command::Decrypt, "x", {}, 7, {}},
        {{"check", "--password-fd", "3", "doc.stx"}, Command::Check, {}, {}, 3, {"doc.stx"}},
        {{"digest", "a", "-", "b"}, Command::Digest, {}, {}, {}, {"a", "-", "b"}},
        // After "--" everything is a file name, also what looks like an option.
        {{"digest", "--", "-o", "--help"}, Command::Digest, {}, {}, {}, {"-o", "--help"}},
        {{"encrypt", "-o", "x", "--", "-in"}, Command::Encrypt, "x", {}, {}, {"-in"}},
        // Names pass as the bytes given (UTF-8), spaces and all.
        {{"encrypt", "-o",
          "Gr\xC3\xBC\xC3\x9F"
          "e \xE6\x9D\xB1\xE4\xBA\xAC.stx",
          "--password-file", "\xE2\x82\xAC"},
         Command::Encrypt,
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE6\x9D\xB1\xE4\xBA\xAC.stx",
         "\xE2\x82\xAC",
         {},
         {}},
        {{"check", "--password-file", "pw", ""}, Command::Check, {}, "pw", {}, {""}},
        {{"encrypt", "--allow-empty-password", "-o", "x"}, Command::Encrypt, "x", {}, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Options o;
        ASSERT_NO_THROW(o = vorlet::cli::parseOptions(c.args));
        EXPECT_EQ(o.command, c.command);
        EXPECT_EQ(o.output, c.output);
        EXPECT_EQ(o.passwordFile, c.passwordFile);
        EXPECT_EQ(o.passwordFd, c.passwordFd);
        EXPECT_EQ(o.operands, c.operands);
        EXPECT_EQ(o.allowEmptyPassword, c.allowEmptyPassword);
    }
}

struct Refused {
    Args args;
    std::string message; // the first line of the message
};

TEST(CliOptions, UsageErrorsSayWhatIsWrong)
{
    const std::vector<Refused> cases = {
        {{}, "a command is needed: encrypt, decrypt, check or digest"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"ENCRYPT"}, "unknown command \"ENCRYPT\""},
        {{"encrypt", "--password", "pw"}, "\"--password\" is not an option of encrypt"},
        {{"encrypt", "-x"}, "\"-x\" is not an option of encrypt"},
        {{"check", "-o", "x", "--password-file", "pw", "f"}, "\"-o\" is not an option of check"},
        {{"digest", "--password-file", "pw", "f"}, "\"--password-file\" is not an option of digest"},
        {{"decrypt", "--allow-empty-password"}, "\"--allow-empty-password\" is not an option of decrypt"},
        {{"encrypt", "--allow-empty-password=yes"}, "\"--allow-empty-password=yes\" is not an option of encrypt"},
        {{"encrypt", "--password-file", "pw", "--password-fd", "0"},
         "only one of --password-file and --password-fd may be given, once"},
        {{"decrypt", "--password-fd", "0", "--password-fd", "0"},
         "only one of --password-file and --password-fd may be given, once"},
        {{"encrypt", "a", "b"}, "encrypt takes at most one input file"},
        {{"decrypt", "-", "-"}, "decrypt takes at most one input file"},
        {{"encrypt", "-o"}, "-o needs a value"},
        {{"decrypt", "--password-file"}, "--password-file needs a value"},
        {{"encrypt", "-o", "x", "-o", "y"}, "-o is given twice"},
        {{"encrypt", "--output="}, "-o needs a file name"},
        {{"encrypt", "--password-file="}, "--password-file needs a file name"},
        {{"check", "--password-fd", "0"}, "check takes exactly one file"},
        {{"check", "--password-fd", "0", "a", "b"}, "check takes exactly one file"},
        {{"digest"}, "digest needs at least one file"},
        {{"decrypt", "--password-fd", "five"}, "--password-fd needs a descriptor number, not \"five\""},
        {{"decrypt", "--password-fd", "-1"}, "--password-fd needs a descriptor number, not \"-1\""},
        {{"decrypt", "--password-fd=-1"}, "--password-fd needs a descriptor number, not \"-1\""},
        {{"decrypt", "--password-fd=3x"}, "--password-fd needs a descriptor number, not \"3x\""},
        {{"decrypt", "--password-fd=99999999999"}, "--password-fd needs a descriptor number, not \"99999999999\""},
        {{"decrypt", "--password-fd="}, "--password-fd needs a descriptor number, not \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        try {
            vorlet::cli::parseOptions(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const vorlet::cli::Failure& failure) {
            EXPECT_EQ(failure.exitCode(), vorlet::cli::kUsage);
            EXPECT_EQ(std::string(failure.what()), c.message + "\nTry 'vorlet-cli --help' for more information.");
        }
    }
}

TEST(CliOptions, NamesInMessages)
{
    EXPECT_EQ(vorlet::cli::displayName("-"), "standard input");
    EXPECT_EQ(vorlet::cli::displayName("-", true), "standard output");
    EXPECT_EQ(vorlet::cli::displayName("a b.stx"), "\"a b.stx\"");
    EXPECT_EQ(vorlet::cli::displayName("a b.stx", true), "\"a b.stx\"");
}

} // namespace
