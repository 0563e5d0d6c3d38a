// Vorlet — the CPUs the cascade may use (Windows): the process's affinity
// mask.
// SPDX-License-Identifier: MIT
#include "stx/cascadethreads.h"

#include <windows.h>

#include <bit>
#include <thread>

namespace vorlet::stx {

int usableCpus()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) {
        const unsigned n = std::thread::hardware_concurrency();
        return n == 0 ? 1 : static_cast<int>(n);
    }
    return std::popcount(static_cast<uint64_t>(process));
}

} // namespace vorlet::stx
