// Vorlet — how many threads the cascade may use: the CPUs this process may
// run on, not the CPUs the machine has.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlet::stx {

/**
 * The CPUs the calling thread (and so the threads it starts) may run on:
 * its affinity mask (sched_getaffinity; GetProcessAffinityMask on Windows),
 * and on Linux no more than the whole CPUs of a cgroup v2 CPU quota
 * (cpu.max of its cgroup or of any above it). At least 1. Under
 * `taskset -c 0`, or in a container given one CPU, this is 1 where
 * std::thread::hardware_concurrency() still counts every CPU of the machine.
 */
int usableCpus();

/**
 * The whole CPUs that the text of a cgroup v2 cpu.max file grants ("QUOTA
 * PERIOD" in microseconds, at least 1): none for "max PERIOD" (no limit)
 * and for text that is not of that form.
 */
std::optional<int> cpusOfQuota(std::string_view cpuMax);

/** Gives the text of a file, or none where it cannot be read. */
using ReadText = std::function<std::optional<std::string>(const std::string& path)>;

/**
 * The whole CPUs that the cgroup v2 CPU quotas of a process grant: the least
 * of cpusOfQuota() over the cpu.max files (read through read) of its cgroup
 * and of every cgroup above it. selfCgroup is the text of
 * /proc/self/cgroup (its "0::PATH" line names the cgroup), mountInfo that
 * of /proc/self/mountinfo (where the cgroup2 hierarchy is mounted). None
 * where no quota is set or there is no cgroup v2 hierarchy.
 */
std::optional<int> cgroupQuotaCpus(std::string_view selfCgroup, std::string_view mountInfo, const ReadText& read);

} // namespace vorlet::stx
