// Vorlet — vorlet-cli encrypt.
// SPDX-License-Identifier: MIT
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/password.h"
#include "stx/securetextstream.h"

namespace vorlet::cli {

int runEncrypt(const Options& options)
{
    Input input(options.operands.empty() ? "-" : options.operands[0]);
    const Password password = readPassword(options, true);
    // Anyone can open a file made under the empty password: only on request.
    if (password.bytes().empty() && !options.allowEmptyPassword)
        throw Failure(kFailure,
                      "the password is empty: anyone could open the file, so nothing was written "
                      "(give --allow-empty-password to encrypt under it all the same)");
    Output output(options.output);
    output.open(input, false, options.inPlace);

    vorlet::stx::CipherSet components;
    if (!options.verify) {
        vorlet::stx::writeSecureText(password.bytes(), input, output, components.ciphers, components.sha);
        input.close();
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
    output.commit([&](int fd) { vorlet::stx::verifySecureText(fd, password.bytes(), digest, length); });
    return kSuccess;
}

} // namespace vorlet::cli
