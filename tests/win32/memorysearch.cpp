// Vorlet — a tool of the end-to-end tests: counts the copies of given texts
// in the memory of the process that shows a given top-level window, each
// text searched for as UTF-16, as UTF-8 and as Windows-1252. Prints one
// "COUNT<TAB>TEXT" line per text, in the order given. Exit status 1 when no
// such window is shown or its memory cannot be read.
//   memorysearch.exe TITLE TEXT...
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "processaccess.h"
#include "win32/widetext.h"

namespace {

using Bytes = std::string;

// The encodings a text may lie in memory in; Windows-1252 only where every
// character has a code there.
std::vector<Bytes> encodingsOf(const std::wstring& text)
{
    std::vector<Bytes> forms;
    forms.emplace_back(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    forms.push_back(vorlet::win32::toUtf8(text));
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         &lossy);
    Bytes ansi(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), ansi.data(), size, nullptr, &lossy);
    if (!lossy && ansi != forms.back())
        forms.push_back(ansi);
    return forms;
}

// Counts the copies of needle that begin in the first searchEnd bytes of
// haystack, which was read from address; the first few of each text are
// reported on standard error with where they lie and what surrounds them,
// for a failing test's log.
size_t countIn(const Bytes& haystack, size_t searchEnd, const Bytes& needle, const uint8_t* address,
               const MEMORY_BASIC_INFORMATION& region, size_t& reported)
{
    size_t count = 0;
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    auto at = haystack.begin();
    const auto end = haystack.begin() + static_cast<std::ptrdiff_t>(searchEnd);
    while ((at = std::search(at, haystack.end(), searcher)) != haystack.end() && at < end) {
        ++count;
        if (reported < 20) {
            ++reported;
            const char* type = region.Type == MEM_IMAGE ? "image" : region.Type == MEM_MAPPED ? "mapped" : "private";
            std::fprintf(stderr,
                         "memorysearch.exe: a copy of %zu bytes at %p (%s region %p of %zu bytes, allocated at %p)\n",
                         needle.size(), static_cast<const void*>(address + (at - haystack.begin())), type,
                         region.BaseAddress, static_cast<size_t>(region.RegionSize), region.AllocationBase);
            // What lies around it, printable ASCII as is and every other byte as
            // a dot: what kind of block holds the copy.
            const size_t pos = static_cast<size_t>(at - haystack.begin());
            const size_t from = pos >= 96 ? pos - 96 : 0;
            std::string ctx;
            for (size_t q = from; q < std::min(haystack.size(), pos + 96); ++q) {
                const unsigned char ch = static_cast<unsigned char>(haystack[q]);
                ctx += (ch >= 32 && ch < 127) ? static_cast<char>(ch) : '.';
            }
            std::fprintf(stderr, "   context: [%s]\n", ctx.c_str());
        }
        ++at;
    }
    return count;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: memorysearch.exe TITLE TEXT...\n");
        return 2;
    }
    const HWND window = vorlet::testtools::shownWindow(argv[1]);
    if (!window)
        return 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const HANDLE process = vorlet::testtools::openForMemory(processId);
    if (!process) {
        std::fprintf(stderr, "memorysearch.exe: cannot read the process's memory (error %lu)\n", GetLastError());
        return 1;
    }
    std::vector<std::vector<Bytes>> needles;
    size_t longest = 1;
    for (int i = 2; i < argc; ++i) {
        needles.push_back(encodingsOf(argv[i]));
        for (const Bytes& form : needles.back())
            longest = std::max(longest, form.size());
    }
    std::vector<size_t> counts(needles.size());
    std::vector<size_t> reported(needles.size());
    // Read in pieces that overlap by less than the longest text, so that a
    // copy across two pieces is counted once.
    constexpr size_t PIECE = 1 << 20;
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
        PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    size_t regions = 0;
    MEMORY_BASIC_INFORMATION region{};
    const uint8_t* address = nullptr;
    Bytes piece;
    while (VirtualQueryEx(process, address, &region, sizeof region) == sizeof region) {
        const auto* base = static_cast<const uint8_t*>(region.BaseAddress);
        if (region.State == MEM_COMMIT && (region.Protect & readable) != 0 && (region.Protect & PAGE_GUARD) == 0) {
            ++regions;
            for (size_t offset = 0; offset < region.RegionSize; offset += PIECE) {
                const size_t size = std::min(region.RegionSize - offset, PIECE + longest - 1);
                piece.resize(size);
                SIZE_T got = 0;
                if (!ReadProcessMemory(process, base + offset, piece.data(), size, &got))
                    continue;
                piece.resize(got);
                const size_t searchEnd = std::min(got, PIECE);
                for (size_t n = 0; n < needles.size(); ++n)
                    for (const Bytes& form : needles[n])
                        counts[n] += countIn(piece, searchEnd, form, base + offset, region, reported[n]);
            }
        }
        address = base + region.RegionSize;
        if (address < base)
            break;
    }
    CloseHandle(process);
    if (regions == 0) {
        std::fprintf(stderr, "memorysearch.exe: no readable memory\n");
        return 1;
    }
    for (size_t n = 0; n < needles.size(); ++n)
        std::printf("%zu\t%s\n", counts[n], vorlet::win32::toUtf8(argv[n + 2]).c_str());
    return 0;
}
