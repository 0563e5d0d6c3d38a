// Vorlet — vorlet-cli: parsing the command line.
// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <charconv>
#include <climits>

#include "cli/quote.h"

namespace vorlet::cli {

namespace {

// Printed as it stands for --help, help or -h, so it must match what parseOptions accepts.
constexpr const char* USAGE = R"(Usage:
  vorlet-cli encrypt [-o OUT] [PASSWORD] [--allow-empty-password] [--no-verify] [IN]
                                                 plaintext bytes -> .stx
  vorlet-cli decrypt [-o OUT] [PASSWORD] [IN]    .stx -> plaintext bytes
  vorlet-cli check   [PASSWORD] FILE             is this the file's password?
  vorlet-cli digest  FILE...                     MD5 integrity value of each file
  vorlet-cli --help | --version

No integrity protection: a .stx file carries no checksum or signature of its
text. A damaged or altered file decrypts, without an error, to damaged text.
check verifies the password only, never the text.

PASSWORD is one of:
  --password-file PATH   the first line of PATH; "-" is standard input, which
                         IN then cannot be as well
  --password-fd N        the first line read from descriptor N, which must be
                         open when vorlet-cli starts
Without either, the password is asked on the terminal without echo (twice
for encrypt). The password is never taken from the command line itself.
The first line ends at LF, CR LF or a lone CR, which are not part of it.
A file or descriptor that ends before its first line ends gives no password:
that is a failure. An empty line is the empty password, which anyone can
open with: encrypt refuses it unless --allow-empty-password is given.

IN and OUT are standard input and output when left out or given as "-".
Bytes pass through unchanged. encrypt does not write its binary output to a
terminal: give -o OUT or redirect standard output. A file written with -o
appears whole or not at all; a wrong password writes nothing. With
--in-place, OUT is overwritten where its folder takes no new file. encrypt reads
a file written with -o back from the disk and decrypts it before it replaces
the old one, and fails when it does not give the input again; --no-verify
skips that.

While encrypt, decrypt or digest works for more than a second, a line on
standard error shows how far it is, when standard error is a terminal (and
decrypt's text does not go to the terminal).
  -q, --quiet   no such line; check prints nothing when the password is right

Every message starts with "vorlet-cli:". A name holding control characters
is shown with C escapes ("a\033b" for ESC), so that it cannot steer the
terminal.

Exit status: 0 success, 1 failure (wrong password, a file that cannot be
read or written), 2 usage error.
)";

[[noreturn]] void usageError(const std::string& message)
{
    // Every usage error ends with the same hint and exits with kUsage, which is 2 in the exit
    // statuses listed above.
    throw Failure(kUsage, message + "\nTry 'vorlet-cli --help' for more information.");
}

int parseDescriptor(const std::string& text)
{
    int value = -1;
    // The end check rejects trailing text: "3x" stops at 'x'. An empty string, a plus sign or a
    // number too large for int sets ec. A leading minus parses, so value < 0 rejects "-1".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        usageError("--password-fd needs a descriptor number, not " + quoted(text));
    return value;
}

} // namespace

const char* usageText()
{
    return USAGE;
}

// With output false, "-" reads "standard input"; any other path is quoted, so control characters
// show escaped.
std::string displayName(const std::string& path, bool output)
{
    if (path == "-")
        return output ? "standard output" : "standard input";
    return quoted(path);
}

Options parseOptions(const std::vector<std::string>& args)
{
    Options options;
    if (args.empty())
        usageError("a command is needed: encrypt, decrypt, check or digest");

    const std::string& name = args[0];
    // Help returns the Options as constructed, just as a later --help does.
    if (name == "--help" || name == "-h" || name == "help")
        return options;
    if (name == "--version") {
        options.command = Command::Version;
        return options;
    }
    if (name == "encrypt")
        options.command = Command::Encrypt;
    else if (name == "decrypt")
        options.command = Command::Decrypt;
    else if (name == "check")
        options.command = Command::Check;
    else if (name == "digest")
        options.command = Command::Digest;
    else
        usageError("unknown command " + quoted(name));

    // Only encrypt and decrypt take -o and --in-place; every command except digest takes a
    // password option.
    const bool takesOutput = options.command == Command::Encrypt || options.command == Command::Decrypt;
    const bool takesPassword = options.command != Command::Digest;

    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Plain "-" and empty arguments are operands, and after "--" every argument is, so "-- -q"
        // names a file called -q.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            options.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // A --help anywhere drops everything parsed so far and ignores the rest of the line,
            // even arguments that would be errors.
            options = Options{};
            return options;
        }
        // Flags that belong to one command are matched with it; for another command they fall
        // through and are rejected below as unknown options.
        if (arg == "--no-verify" && options.command == Command::Encrypt) {
            options.verify = false;
            continue;
        }
        if (arg == "--quiet" || arg == "-q") {
            options.quiet = true;
            continue;
        }
        if (arg == "--allow-empty-password" && options.command == Command::Encrypt) {
            options.allowEmptyPassword = true;
            continue;
        }
        if (arg == "--in-place" && takesOutput) {
            options.inPlace = true;
            continue;
        }

        // --name VALUE, --name=VALUE, -o VALUE and -oVALUE.
        std::string option = arg;
        std::optional<std::string> value;
        // "--output=a" splits at the first '=' into "--output" and "a". A long option without '='
        // takes its value from the next argument.
        if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                option = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
        } else if (arg.size() > 2) {
            // A short option longer than two characters carries its value: "-ofile" gives "-o" and
            // "file". "-qx" gives "-q", which is rejected just below.
            option = arg.substr(0, 2);
            value = arg.substr(2);
        }
        const bool isOutput = option == "-o" || option == "--output";
        const bool isPasswordFile = option == "--password-file";
        const bool isPasswordFd = option == "--password-fd";
        // An option is accepted only where the command takes it: -o only for encrypt and decrypt,
        // the password options for all but digest.
        if (!(isOutput && takesOutput) && !((isPasswordFile || isPasswordFd) && takesPassword))
            usageError(quoted(arg) + " is not an option of " + name);
        if (!value) {
            if (i + 1 >= args.size())
                usageError(option + " needs a value");
            // The next argument is taken as it is, even when it starts with '-', so "-o -" means
            // standard output.
            value = args[++i];
        }
        if (isOutput) {
            if (options.output)
                usageError("-o is given twice");
            // Only a value that was given attached can be empty here, as in "--output=".
            if (value->empty())
                usageError("-o needs a file name");
            options.output = *value;
        } else {
            // A second password option is an error even when it is the same kind as the first.
            if (options.passwordFile || options.passwordFd)
                usageError("only one of --password-file and --password-fd may be given, once");
            if (isPasswordFile) {
                if (value->empty())
                    usageError("--password-file needs a file name");
                options.passwordFile = *value;
            } else {
                options.passwordFd = parseDescriptor(*value);
            }
        }
    }

    // Operands are counted only after every option is parsed, so options and files may come in any
    // order.
    const size_t n = options.operands.size();
    switch (options.command) {
    case Command::Encrypt:
    case Command::Decrypt:
        if (n > 1)
            usageError(name + " takes at most one input file");
        break;
    case Command::Check:
        if (n != 1)
            usageError("check takes exactly one file");
        break;
    case Command::Digest:
        if (n == 0)
            usageError("digest needs at least one file");
        break;
    // Help and Version returned before the loop and never reach this point.
    default:
        break;
    }
    // Standard input cannot give the first line as a file and then the input.
    const bool inputIsStdin = n == 0 || options.operands[0] == "-";
    // The comparison with an optional is false when no password file was given; digest takes no
    // password option, so it never applies there.
    if (options.passwordFile == "-" && inputIsStdin && options.command != Command::Digest)
        usageError("--password-file - reads standard input, so the input must be a file");
    return options;
}

} // namespace vorlet::cli
