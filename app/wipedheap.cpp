// Vorlet — heap memory that the editor releases is overwritten first.
//
// The toolkit keeps what the user types in buffers of its own: the text
// document's piece buffer (which keeps even deleted text until it is
// compacted), text layouts, line-edit texts and undo records, key events,
// the conversions in between. It frees them without overwriting them, and a
// freed block keeps its bytes until something else happens to reuse it, so
// a core image or a swapped-out page could hold a password or a document
// long after the editor let go of it. Defined in the program itself, free()
// and realloc() take the place of the C library's for every library of the
// process (the toolkit included): each block is overwritten with zeros over
// its whole usable size before the C library gets it back. A block that
// grows is moved to a new one, so the old one is overwritten too.
//
// Linux with the GNU C library only (it exports the allocator under the
// names used here); left out of builds with AddressSanitizer, which brings
// an allocator of its own.
// SPDX-License-Identifier: MIT
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <string.h>
#endif

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

#include <cstddef>

extern "C" {

void __libc_free(void* p);
void* __libc_malloc(size_t size);

void free(void* p) noexcept
{
    if (p)
        explicit_bzero(p, malloc_usable_size(p));
    __libc_free(p);
}

void* realloc(void* p, size_t size) noexcept
{
    if (!p)
        return __libc_malloc(size);
    if (size == 0) {
        free(p);
        return nullptr;
    }
    const size_t usable = malloc_usable_size(p);
    if (size <= usable)
        return p;
    void* moved = __libc_malloc(size);
    if (!moved)
        return nullptr; // p stays as it was, as realloc promises
    memcpy(moved, p, usable);
    free(p);
    return moved;
}

} // extern "C"

#endif
