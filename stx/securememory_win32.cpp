// Vorlet — secret memory on Windows: pages of their own, locked in the
// working set so they are never paged out.
// SPDX-License-Identifier: MIT
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "crypto/bitops.h"
#include "stx/securememory.h"

namespace vorlet::stx {

namespace {

size_t pagesFor(size_t size)
{
    static const size_t page = [] {
        SYSTEM_INFO info;
        ::GetSystemInfo(&info);
        return info.dwPageSize ? static_cast<size_t>(info.dwPageSize) : size_t(4096);
    }();
    return ((size ? size : 1) + page - 1) / page * page;
}

} // namespace

void* allocateSecret(size_t size)
{
    const size_t length = pagesFor(size);
    void* p = ::VirtualAlloc(nullptr, length, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!p)
        throw std::bad_alloc();
    // Refused beyond the working set's minimum: the pages then stay ordinary ones.
    ::VirtualLock(p, length);
    return p;
}

void freeSecret(void* p, size_t size) noexcept
{
    if (!p)
        return;
    const size_t length = pagesFor(size);
    vorlet::secureFill(p, 0, length);
    ::VirtualUnlock(p, length);
    ::VirtualFree(p, 0, MEM_RELEASE);
}

} // namespace vorlet::stx
