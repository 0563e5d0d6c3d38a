// Vorlet — the CPUs the cascade may use (POSIX systems): the affinity mask
// and, on Linux, the CPU quota of the process's cgroup.
// SPDX-License-Identifier: MIT
#include "stx/cascadethreads.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace vorlet::stx {

namespace {

#ifdef __linux__

std::optional<std::string> readText(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The whole CPUs the process's cgroup quotas grant. Read once: quotas are
// set when a container starts, and this runs for every cascade.
std::optional<int> quotaCpus()
{
    static const std::optional<int> cpus = [] {
        const auto selfCgroup = readText("/proc/self/cgroup");
        const auto mountInfo = readText("/proc/self/mountinfo");
        if (!selfCgroup || !mountInfo)
            return std::optional<int>();
        return cgroupQuotaCpus(*selfCgroup, *mountInfo, readText);
    }();
    return cpus;
}

#endif

} // namespace

int usableCpus()
{
    int cpus = 0;
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        cpus = CPU_COUNT(&set);
#endif
    if (cpus <= 0)
        cpus = static_cast<int>(std::thread::hardware_concurrency());
#ifdef __linux__
    if (const auto quota = quotaCpus())
        cpus = std::min(cpus, *quota);
#endif
    return std::max(cpus, 1);
}

} // namespace vorlet::stx
