// Vorlet — keeping this process's memory to itself on Windows.
// SPDX-License-Identifier: MIT
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <aclapi.h>

#include <cstdio>
#include <vector>

#include "stx/processhardening.h"

namespace vorlet::stx {

namespace {

// A crash says what ended the process on standard error and ends it at
// once, before Windows Error Reporting would copy its memory into a dump.
LONG WINAPI reportCrash(EXCEPTION_POINTERS* info)
{
    const DWORD code = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0;
    char text[80];
    const int n = std::snprintf(text, sizeof text, "Ended by exception 0x%08lX\r\n", static_cast<unsigned long>(code));
    DWORD written = 0;
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    if (err && err != INVALID_HANDLE_VALUE && n > 0)
        ::WriteFile(err, text, static_cast<DWORD>(n), &written, nullptr);
    ::TerminateProcess(::GetCurrentProcess(), code ? code : 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Whatever Error Reporting still sees (a fast-fail skips the filter above)
// comes without the heap and without a dialog. Looked up at run time: not
// every system has it.
void limitErrorReporting()
{
    constexpr DWORD kNoHeap = 0x1; // WER_FAULT_REPORTING_FLAG_NOHEAP
    constexpr DWORD kNoUi = 0x20;  // WER_FAULT_REPORTING_NO_UI
    using SetFlags = HRESULT(WINAPI*)(DWORD);
    if (const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll")) {
        if (const auto proc = ::GetProcAddress(kernel, "WerSetFlags"))
            reinterpret_cast<SetFlags>(reinterpret_cast<void (*)()>(proc))(kNoHeap | kNoUi);
    }
}

// The process's own security descriptor: the user (and the system) may wait
// for it, ask its name and times, and end it, but open it for nothing else:
// no reading or writing of its memory, no new threads, no duplicated handles.
void restrictProcessAccess()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> userInfo(size ? size : 1);
    const bool haveUser = size && ::GetTokenInformation(token, TokenUser, userInfo.data(), size, &size);
    ::CloseHandle(token);
    if (!haveUser)
        return;
    const PSID user = reinterpret_cast<TOKEN_USER*>(userInfo.data())->User.Sid;

    unsigned char systemSid[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof systemSid;
    const bool haveSystem = ::CreateWellKnownSid(WinLocalSystemSid, nullptr, systemSid, &systemSize);

    constexpr DWORD kAllowed = SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE;
    const DWORD aclSize = sizeof(ACL) + 2 * (sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE);
    std::vector<unsigned char> aclBytes(aclSize);
    const auto acl = reinterpret_cast<PACL>(aclBytes.data());
    if (!::InitializeAcl(acl, aclSize, ACL_REVISION) || !::AddAccessAllowedAce(acl, ACL_REVISION, kAllowed, user))
        return;
    if (haveSystem)
        ::AddAccessAllowedAce(acl, ACL_REVISION, kAllowed, systemSid);
    ::SetSecurityInfo(::GetCurrentProcess(), SE_KERNEL_OBJECT,
                      DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, acl, nullptr);
}

} // namespace

void hardenProcess()
{
    ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::SetUnhandledExceptionFilter(reportCrash);
    limitErrorReporting();
    restrictProcessAccess();
}

} // namespace vorlet::stx
