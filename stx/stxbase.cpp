// Vorlet — what every unit of the secure text file format shares.
// SPDX-License-Identifier: MIT
#include "stx/stxbase.h"

namespace vorlet::stx {

std::string ioErrorText(int code)
{
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(code);
    }
}

} // namespace vorlet::stx
