// Vorlet — keeping this process's memory to itself on POSIX systems.
// SPDX-License-Identifier: MIT
#include "stx/processhardening.h"

#include <sys/resource.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace vorlet::stx {

void hardenProcess()
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
#ifdef __linux__
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

} // namespace vorlet::stx
