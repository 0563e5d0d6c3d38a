// Vorlet — vorlet-cli encrypt.
// SPDX-License-Identifier: MIT
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/password.h"
#include "stx/securetextstream.h"

namespace cli {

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
    output.open(input, false);

    stx::CipherSet components;
    if (!options.verify) {
        stx::writeSecureText(password.bytes(), input, output, components.ciphers, components.sha);
        input.close();
        output.commit();
        return kSuccess;
    }
    // The input's digest is taken as it is read: the file written is then
    // read back and must decrypt to the same bytes before it is put in place.
    stx::DigestingSource digesting(input);
    stx::writeSecureText(password.bytes(), digesting, output, components.ciphers, components.sha);
    input.close();
    uint8_t digest[stx::kPlaintextDigestSize];
    uint64_t length = 0;
    digesting.finish(digest, length);
    output.commit([&](int fd) { stx::verifySecureText(fd, password.bytes(), digest, length); });
    return kSuccess;
}

} // namespace cli
