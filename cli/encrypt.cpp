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
    Output output(options.output);
    output.open(input);

    stx::CipherSet components;
    stx::writeSecureText(password.bytes(), input, output, components.ciphers, components.sha);
    input.close();
    output.commit();
    return kSuccess;
}

} // namespace cli
