// Vorlet tests — core dumps off at start-up: no core file and not dumpable
// (Linux); on Windows no error reporting dialog or dump, and a process
// security descriptor that refuses other processes its memory.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <aclapi.h>
#else
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "stx/processhardening.h"

namespace {

#ifndef _WIN32

TEST(ProcessHardening, NoCoreFileAndNotDumpable)
{
    // The checks below read the state that hardenProcess leaves, so it must run first.
    vorlet::stx::hardenProcess();
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limit), 0);
    EXPECT_EQ(limit.rlim_cur, 0u);
    // A hard limit of zero means an unprivileged process cannot raise the soft limit back.
    EXPECT_EQ(limit.rlim_max, 0u);
    // Zero means not dumpable, which on Linux also keeps other unprivileged processes from
    // attaching to this one.
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);

    std::ifstream limits("/proc/self/limits");
    std::string core;
    for (std::string line; std::getline(limits, line);)
        if (line.rfind("Max core file size", 0) == 0)
            core = line;
    // The line reads like "Max core file size 0 0 bytes", so the first two words after the label
    // are the soft and hard limits as the kernel sees them.
    std::istringstream words(core.substr(std::strlen("Max core file size")));
    std::string soft, hard;
    words >> soft >> hard;
    EXPECT_EQ(soft, "0") << core;
    EXPECT_EQ(hard, "0") << core;
}

#else

TEST(ProcessHardening, NoErrorReportingDialogAndNoMemoryReadsByOthers)
{
    vorlet::stx::hardenProcess();
    // With this bit set, a crash shows no error reporting dialog.
    EXPECT_NE(::GetErrorMode() & SEM_NOGPFAULTERRORBOX, 0u);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(::GetSecurityInfo(::GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                &dacl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    // A null DACL would grant every access to everyone.
    ASSERT_NE(dacl, nullptr);
    EXPECT_GE(dacl->AceCount, 1);
    // Rights that would let another process read, write or run code in this process's memory, or
    // copy its handles.
    constexpr DWORD kForbidden = PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION | PROCESS_CREATE_THREAD |
        PROCESS_DUP_HANDLE;
    for (WORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(::GetAce(dacl, i, &ace));
        const auto* header = static_cast<ACE_HEADER*>(ace);
        // Only allow entries can grant rights, so deny entries are not checked.
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE) {
            EXPECT_EQ(static_cast<ACCESS_ALLOWED_ACE*>(ace)->Mask & kForbidden, 0u) << "ACE " << i;
        }
    }
    ::LocalFree(descriptor);
}

#endif

} // namespace
