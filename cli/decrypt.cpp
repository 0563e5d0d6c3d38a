// Vorlet — vorlet-cli decrypt and check: both judge the password by the
// check block before anything else is read or written.
// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/files.h"
#include "cli/password.h"
#include "cli/progress.h"
#include "stx/securetextfile.h"
#include "stx/securetextstream.h"

namespace vorlet::cli {

namespace {

// Reads the check block and tries the password; true when it matches.
bool openWithPassword(vorlet::stx::SecureTextReader& reader, const Input& input, const Password& password)
{
    // What was typed, then its Windows-1252 form where that differs: in
    // secret memory, wiped when they go.
    const std::vector<vorlet::stx::SecretString> candidates = vorlet::stx::passwordCandidates(password.bytes());
    try {
        if (reader.open(candidates) >= 0)
            return true;
    } catch (const vorlet::stx::IoError& e) {
        throw Failure(kFailure,
                      "cannot read " + input.name() + ": " + e.what() +
                          " (it is shorter than the 32-byte check block of a secure text file)");
    }
    printError("vorlet-cli: " + input.name() + ": " + vorlet::stx::kIncorrectPasswordMessage + "\n");
    return false;
}

} // namespace

int runDecrypt(const Options& options)
{
    std::optional<Password> given = readGivenPassword(options);
    Input input(options.operands.empty() ? "-" : options.operands[0]);
    vorlet::stx::CipherSet components;
    vorlet::stx::SecureTextReader reader(input, components.ciphers, components.sha);
    if (!openWithPassword(reader, input, passwordFor(std::move(given), options, input, false)))
        return kFailure;

    // Only now, with the password known to be right, is the output touched.
    Output output(options.output);
    output.open(input, true, options.inPlace);
    // Text that goes to the terminal shows how far it is by itself, and the
    // line would land in the middle of it.
    Progress progress(options.quiet || (!output.isFile() && standardOutputIsTerminal()));
    input.countInto(progress);
    progress.begin("decrypting", input.size());
    progress.add(vorlet::stx::kCheckBlockSize);
    reader.readBody([&](std::span<const uint8_t> piece) { output.write(piece.data(), piece.size()); });
    input.close();
    if (output.isFile())
        progress.beginUncounted("writing to the disk");
    output.commit();
    return kSuccess;
}

int runCheck(const Options& options)
{
    std::optional<Password> given = readGivenPassword(options);
    Input input(options.operands[0]);
    vorlet::stx::CipherSet components;
    vorlet::stx::SecureTextReader reader(input, components.ciphers, components.sha);
    if (!openWithPassword(reader, input, passwordFor(std::move(given), options, input, false)))
        return kFailure;
    // A right password says nothing about the text: the format carries no
    // integrity protection, and the user is told so.
    if (!options.quiet &&
        !printOutput(input.name() +
                     ": the password is right. Only the password was checked: a .stx file carries no integrity "
                     "protection, and a damaged or altered file decrypts to damaged text without an error.\n"))
        throw Failure(kFailure, "cannot write to standard output");
    return kSuccess;
}

} // namespace vorlet::cli
