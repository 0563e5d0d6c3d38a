// Vorlet — heap memory that the Windows editor releases through operator
// delete is overwritten first.
//
// The editing pane keeps what the user types in buffers of its own: the
// document's text (with the deleted text left in its gap), the undo
// history, the laid-out lines and the cache of measured words, the copies
// for the clipboard and for the screen. It frees them without overwriting
// them, and a freed block keeps its bytes until something else reuses it,
// so a crash dump or a swapped-out page could hold a document long after
// the editor let go of it. These replacements of the global operator delete
// take the place of the C++ library's for the whole program (the pane's
// code included): each block is overwritten with zeros over its whole size
// (the size the C library knows for it, which covers the one the caller
// gives) before the C library gets it back. The matching operator new is
// the library's own, which takes its blocks from malloc.
//
// Linked into the Windows programs as a source of their own (an object in
// a static library would be left out, as nothing names it).
// SPDX-License-Identifier: MIT
#include <windows.h>
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "crypto/bitops.h"

namespace {

void wipeAndFree(void* block) noexcept
{
    if (!block)
        return;
    vorlet::secureFill(block, 0, _msize(block));
    std::free(block);
}

} // namespace

void operator delete(void* block) noexcept
{
    wipeAndFree(block);
}

void operator delete[](void* block) noexcept
{
    wipeAndFree(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    wipeAndFree(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    wipeAndFree(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    wipeAndFree(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    wipeAndFree(block);
}
