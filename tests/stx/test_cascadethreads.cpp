// Vorlet tests — the threads of the cascade follow the CPUs the process may
// use: the affinity mask, and a cgroup's CPU quota read from its cpu.max.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#ifdef __linux__
#include <sched.h>
#endif

#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "stx/cascade.h"
#include "stx/cascadethreads.h"

namespace {

TEST(CascadeThreads, QuotaText)
{
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"max 100000\n", std::nullopt},
        {"max 100000", std::nullopt},
        {"100000 100000\n", 1},
        {"50000 100000\n", 1},  // half a CPU: still one thread
        {"150000 100000\n", 1}, // one and a half: one whole CPU
        {"200000 100000\n", 2},
        {"800000 100000\n", 8},
        {"1000 1000", 1},
        {"", std::nullopt},
        {"100000", std::nullopt},
        {"100000 0", std::nullopt},
        {"-1 100000", std::nullopt},
        {"1e5 100000", std::nullopt},
    };
    for (const auto& [text, cpus] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(vorlet::stx::cpusOfQuota(text), cpus);
    }
}

// The quota of the process's cgroup or of one above it, found where the
// cgroup2 hierarchy is mounted: under /sys/fs/cgroup, beside cgroup v1 (a
// mount point with a space, escaped), in a container that sees its own
// cgroup as the root (a cgroup namespace), or one that sees the host's
// hierarchy from its cgroup down.
TEST(CascadeThreads, QuotaOfTheCgroupAndThoseAboveIt)
{
    const std::string v1 = "30 23 0:26 / /sys/fs/cgroup/cpu rw,relatime shared:9 - cgroup cgroup rw,cpu\n";
    const std::string own = "29 23 0:25 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw\n";
    const std::string hybrid = "31 23 0:27 / /sys/fs/cgroup/uni\\040fied rw shared:5 - cgroup2 cgroup2 rw\n";
    const std::string container = "40 30 0:25 /kubepods/pod1 /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n";
    struct Case {
        std::string selfCgroup, mountInfo;
        std::map<std::string, std::string> files;
        std::optional<int> cpus;
    };
    const std::vector<Case> cases = {
        {"0::/user/app\n", v1 + own, {{"/sys/fs/cgroup/user/app/cpu.max", "200000 100000\n"}}, 2},
        // The least of the cgroup's and those above it, whatever the order.
        {"0::/a/b\n",
         own,
         {{"/sys/fs/cgroup/a/b/cpu.max", "max 100000\n"}, {"/sys/fs/cgroup/a/cpu.max", "100000 100000\n"}},
         1},
        {"0::/a/b\n",
         own,
         {{"/sys/fs/cgroup/a/b/cpu.max", "300000 100000\n"}, {"/sys/fs/cgroup/a/cpu.max", "800000 100000\n"}},
         3},
        {"0::/a/b\n", own, {{"/sys/fs/cgroup/a/b/cpu.max", "max 100000\n"}}, std::nullopt},
        {"1:cpu:/\n0::/x\n", v1 + hybrid, {{"/sys/fs/cgroup/uni fied/x/cpu.max", "100000 100000\n"}}, 1},
        {"0::/\n", own, {{"/sys/fs/cgroup/cpu.max", "100000 100000\n"}}, 1},
        {"0::/kubepods/pod1/c\n", container, {{"/sys/fs/cgroup/c/cpu.max", "200000 100000\n"}}, 2},
        // cgroup v1 only, or no cgroup line: no quota of this kind.
        {"4:cpu:/x\n", v1, {{"/sys/fs/cgroup/cpu/x/cpu.max", "100000 100000\n"}}, std::nullopt},
        {"", own, {{"/sys/fs/cgroup/cpu.max", "100000 100000\n"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selfCgroup + c.mountInfo);
        const auto read = [&](const std::string& path) -> std::optional<std::string> {
            const auto found = c.files.find(path);
            return found == c.files.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        EXPECT_EQ(vorlet::stx::cgroupQuotaCpus(c.selfCgroup, c.mountInfo, read), c.cpus);
    }
}

#ifdef __linux__
// On a thread limited to one CPU (as under taskset -c 0) the cascade runs on
// one thread; on two CPUs, on two.
TEST(CascadeThreads, FollowTheAffinityMask)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all))
            allowed.push_back(cpu);
    }
    for (const size_t count : {size_t(1), size_t(2)}) {
        if (allowed.size() < count)
            continue;
        SCOPED_TRACE(std::to_string(count) + " CPUs");
        int cpus = 0;
        int threads = 0;
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (size_t i = 0; i < count; ++i)
                CPU_SET(allowed[i], &some);
            ASSERT_EQ(::sched_setaffinity(0, sizeof some, &some), 0);
            cpus = vorlet::stx::usableCpus();
            vorlet::stx::CipherSet c;
            threads = vorlet::stx::Cascade(c.ciphers).threads();
        }).join();
        // A CPU quota may allow fewer.
        EXPECT_GE(cpus, 1);
        EXPECT_LE(cpus, static_cast<int>(count));
        EXPECT_EQ(threads, count == 2 && cpus == 2 ? 2 : 1);
    }
}
#endif

TEST(CascadeThreads, AtLeastOneAndNoMoreThanTheMachine)
{
    const int cpus = vorlet::stx::usableCpus();
    EXPECT_GE(cpus, 1);
    if (const unsigned machine = std::thread::hardware_concurrency(); machine > 0) {
        EXPECT_LE(cpus, static_cast<int>(machine));
    }
}

} // namespace
