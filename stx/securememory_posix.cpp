// Vorlet — secret memory on POSIX systems: anonymous pages, locked and left
// out of core images.
// SPDX-License-Identifier: MIT
#include "stx/securememory.h"

#include <sys/mman.h>
#include <unistd.h>

#include "crypto/bitops.h"

namespace vorlet::stx {

namespace {

size_t pageSize()
{
    static const size_t size = [] {
        const long n = ::sysconf(_SC_PAGESIZE);
        return n > 0 ? static_cast<size_t>(n) : size_t(4096);
    }();
    return size;
}

size_t pagesFor(size_t size)
{
    const size_t page = pageSize();
    return ((size ? size : 1) + page - 1) / page * page;
}

} // namespace

void* allocateSecret(size_t size)
{
    const size_t length = pagesFor(size);
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_DONTDUMP
    ::madvise(p, length, MADV_DONTDUMP);
#endif
    // Refused beyond RLIMIT_MEMLOCK: the pages then stay ordinary ones.
    ::mlock(p, length);
    return p;
}

void freeSecret(void* p, size_t size) noexcept
{
    if (!p)
        return;
    const size_t length = pagesFor(size);
    vorlet::secureFill(p, 0, length);
    ::munlock(p, length);
    ::munmap(p, length);
}

} // namespace vorlet::stx
