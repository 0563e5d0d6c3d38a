// Vorlet — vorlet-cli encrypt.
// SPDX-License-Identifier: MIT
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/files.h"
#include "cli/password.h"
#include "cli/progress.h"
#include "stx/securetextstream.h"

namespace vorlet::cli {

int runEncrypt(const Options& options)
{
    // Ciphertext on a terminal is of no use to anyone, and its bytes may
    // drive the terminal: refused before the password is asked for.
    if ((!options.output || *options.output == "-") && standardOutputIsTerminal())
        throw Failure(kUsage,
                      "refusing to write encrypted bytes to the terminal: give -o OUT, or redirect standard output");
    // A password from a file or descriptor is read before the input is
    // opened; a typed one after, so that an input that cannot be read fails
    // before anyone types.
    std::optional<Password> given = readGivenPassword(options);
    [[maybe_unused]] const bool typed = !given;
    Input input(options.operands.empty() ? "-" : options.operands[0]);
    const Password password = passwordFor(std::move(given), options, input, true);
    // Anyone can open a file made under the empty password: only on request.
    if (password.bytes().empty() && !options.allowEmptyPassword)
        throw Failure(kFailure,
                      "the password is empty: anyone could open the file, so nothing was written "
                      "(give --allow-empty-password to encrypt under it all the same)");
#ifdef VORLET_PASSWORD_STRENGTH
    // A password just chosen at the terminal: how long it would hold.
    if (typed)
        printError(strengthReport(password.bytes()));
#endif
    Output output(options.output);
    output.open(input, false, options.inPlace);

    Progress progress(options.quiet);
    input.countInto(progress);
    progress.begin("encrypting", input.size());
    vorlet::stx::CipherSet components;
    if (!options.verify) {
        vorlet::stx::writeSecureText(password.bytes(), input, output, components.ciphers, components.sha);
        input.close();
        if (output.isFile())
            progress.beginUncounted("writing to the disk");
        output.commit();
        return kSuccess;
    }
    // The input's digest is taken as it is read: the file written is then
    // read back and must decrypt to the same bytes before it is put in place.
    vorlet::stx::DigestingSource digesting(input);
    vorlet::stx::writeSecureText(password.bytes(), digesting, output, components.ciphers, components.sha);
    input.close();
    uint8_t digest[vorlet::stx::kPlaintextDigestSize];
    uint64_t length = 0;
    digesting.finish(digest, length);
    if (output.isFile())
        progress.beginUncounted("writing to the disk");
    output.commit([&](int fd) {
        progress.begin("verifying", length + vorlet::stx::kCheckBlockSize);
        progress.follow(fd);
        vorlet::stx::verifySecureText(fd, password.bytes(), digest, length);
        // The descriptor closes next: the line ends while its offset holds.
        progress.finish();
    });
    return kSuccess;
}

} // namespace vorlet::cli
