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

    TDCP_blowfish bf(nullptr);
    TDCP_twofish tf(nullptr);
    TDCP_cast128 c1(nullptr);
    TDCP_cast256 c2(nullptr);
    TDCP_sha1 sha(nullptr);
    stx::Ciphers ciphers{bf, tf, c1, c2};
    stx::writeSecureText(password.bytes(), input, output, ciphers, sha);
    output.commit();
    return kSuccess;
}

} // namespace cli
