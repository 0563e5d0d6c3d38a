// Vorlet tests — vorlet-cli's command line: what is accepted and what it
// becomes, and what is refused as a usage error (status 2) with which
// message; names as messages show them; the progress line's text. Built
// and run on Linux and, under Wine, on Windows.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/progress.h"
#include "cli/quote.h"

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
    bool quiet = false;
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
        {{"digest", "-q", "a"}, Command::Digest, {}, {}, {}, {"a"}, false, true},
        {{"check", "--quiet", "--password-file", "-", "f"}, Command::Check, {}, "-", {}, {"f"}, false, true},
        {{"decrypt", "--password-file=-", "in.stx"}, Command::Decrypt, {}, "-", {}, {"in.stx"}},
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
        EXPECT_EQ(o.quiet, c.quiet);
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
        // Standard input cannot give the password's file and the input.
        {{"encrypt", "--password-file", "-"}, "--password-file - reads standard input, so the input must be a file"},
        {{"decrypt", "--password-file=-", "-"}, "--password-file - reads standard input, so the input must be a file"},
        {{"check", "--password-file", "-", "-"}, "--password-file - reads standard input, so the input must be a file"},
        // What is quoted from the command line cannot steer the terminal.
        {{"\x1B[2J"}, "unknown command \"\\033[2J\""},
        {{"encrypt", "-\x1B"}, "\"-\\033\" is not an option of encrypt"},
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
    EXPECT_EQ(vorlet::cli::displayName("a\nb.stx", true), "\"a\\nb.stx\"");

    // Name -> as shown. Printable names as they are, backslashes and all;
    // a name with anything that could steer a terminal wholly escaped.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"notes.stx", "\"notes.stx\""},
        {"", "\"\""},
        {"C:\\Users\\me\\say \"hi\".stx", "\"C:\\Users\\me\\say \"hi\".stx\""},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x94\x92",
         "\"Gr\xC3\xBC\xC3\x9F"
         "e \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x94\x92\""},
        {"a\x1B]0;title\x07"
         "b",
         "\"a\\033]0;title\\007b\""},
        {"tab\there\r\n", "\"tab\\there\\r\\n\""},
        {"del\x7F", "\"del\\177\""},
        // Once escaped, backslashes and quotes are too, so it reads back one way.
        {"\x1B\\\"", "\"\\033\\\\\\\"\""},
        // C1 controls (CSI is U+009B) and bytes that are not UTF-8 (a lone
        // CSI byte, a cut sequence, an overlong form, a surrogate).
        {"\xC2\x9B"
         "2J",
         "\"\\302\\2332J\""},
        {"\x9B"
         "2J",
         "\"\\2332J\""},
        {"cut\xE6\x9D", "\"cut\\346\\235\""},
        {"\xC0\xAF", "\"\\300\\257\""},
        {"\xED\xA0\x80", "\"\\355\\240\\200\""},
        {"\xC2\xA0nbsp", "\"\xC2\xA0nbsp\""},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_EQ(vorlet::cli::quoted(name), shown);
        EXPECT_EQ(vorlet::cli::hasControlCharacters(name), shown != "\"" + name + "\"");
    }
}

// The progress line: what is known, in a width that never wraps.
TEST(CliProgress, LineText)
{
    struct Case {
        std::string label;
        bool counted;
        uint64_t done;
        std::optional<uint64_t> total;
        double seconds;
        size_t columns;
        std::string line;
    };
    const uint64_t MiB = 1024 * 1024;
    const std::vector<Case> cases = {
        {"encrypting", true, 512 * MiB, 1024 * MiB, 10.0, 100,
         "vorlet-cli: encrypting: 512.0 MiB of 1.0 GiB, 50%, 53.7 MB/s, 0:10 left"},
        {"decrypting", true, 0, 300, 0.0, 100, "vorlet-cli: decrypting: 0 B of 300 B, 0%"},
        {"verifying", true, 300, 300, 2.0, 100, "vorlet-cli: verifying: 300 B of 300 B, 100%, 0.0 MB/s, 0:00 left"},
        {"encrypting", true, 3 * MiB / 2, {}, 1.5, 100, "vorlet-cli: encrypting: 1.5 MiB, 1.0 MB/s"},
        {"digest", true, 0, 0, 1.0, 100, "vorlet-cli: digest: 0 B of 0 B, 100%, 0.0 MB/s"},
        // 100 MB of 10 GB at 1 MB/s: hours left.
        {"decrypting", true, 100 * 1000 * 1000, 10000ull * 1000 * 1000, 100.0, 100,
         "vorlet-cli: decrypting: 95.4 MiB of 9.3 GiB, 1%, 1.0 MB/s, 2:45:00 left"},
        {"writing to the disk", false, 5, 10, 3.0, 100, "vorlet-cli: writing to the disk"},
        // Cut to one column less than the terminal's width; 80 when unknown.
        {"encrypting", true, 512 * MiB, 1024 * MiB, 10.0, 31, "vorlet-cli: encrypting: 512.0 "},
        {std::string(100, 'x'), false, 0, {}, 0.0, 0, "vorlet-cli: " + std::string(67, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(vorlet::cli::progressLine(c.label, c.counted, c.done, c.total, c.seconds, c.columns), c.line);
    }
}

} // namespace
