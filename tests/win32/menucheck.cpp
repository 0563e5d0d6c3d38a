// Vorlet — a tool of the end-to-end test: checks the main window's open Edit
// menu as the screen shows it, for items whose text runs into their
// shortcut. It reads the menu's rows of ink from the screen (each row's
// background is what its right edge shows, so the separators and the
// highlight drop out) and pairs them with the Edit menu's items in the
// command table. For each item with a shortcut and no image, the caption
// starts at the row's first inked column and the shortcut ends at its
// last; their widths in the menu's font say where the caption ends and the
// shortcut starts. Prints one line per such item (caption, then the room
// between the two in pixels); exits with 1 when the room is negative for
// any, 2 when the menu cannot be read.
//   menucheck.exe
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "win32/widetext.h"

namespace {

// The width of text in font, without the '&' marks of access keys.
int textWidth(HDC dc, HFONT font, const std::string& text)
{
    std::wstring shown;
    for (const wchar_t c : vorlet::win32::toWide(text))
        if (c != L'&')
            shown += c;
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

bool differs(const BYTE* a, const BYTE* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 96;
}

struct Row {
    int first;
    int last;
};

} // namespace

int wmain()
{
    HWND popup = FindWindowW(L"#32768", nullptr);
    RECT area{};
    if (!popup || !IsWindowVisible(popup) || !GetWindowRect(popup, &area))
        return 2;
    // Inside the menu's border.
    InflateRect(&area, -3, -3);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;

    HDC screen = GetDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC copy = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(copy, picture);
    BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto pixel = [bits, width](int x, int y) { return static_cast<const BYTE*>(bits) + (y * width + x) * 4; };

    // The bands of ink, top to bottom, and where each starts and ends.
    struct Band {
        int top;
        int bottom;
        int first;
        int last;
    };
    std::vector<Band> bands;
    for (int y = 0; y < height; ++y) {
        const BYTE* background = pixel(width - 1, y);
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            if (differs(pixel(x, y), background)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        if (!bands.empty() && bands.back().bottom == y - 1) {
            Band& band = bands.back();
            band = {band.top, y, std::min(band.first, first), std::max(band.last, last)};
        } else {
            bands.push_back({y, y, first, last});
        }
    }
    // An item's row: its bands a few pixels apart (an access key's
    // underline below the text), without the separators (thin lines across
    // the menu).
    std::vector<Row> rows;
    int rowBottom = -100;
    for (const Band& band : bands) {
        if (band.bottom - band.top < 3 && band.last - band.first > width / 2)
            continue;
        if (band.top - rowBottom <= 3) {
            rows.back().first = std::min(rows.back().first, band.first);
            rows.back().last = std::max(rows.back().last, band.last);
        } else {
            rows.push_back({band.first, band.last});
        }
        rowBottom = band.bottom;
    }

    std::vector<const vorlet::editor::CommandEntry*> items;
    for (const auto& entry : vorlet::editor::commandTable())
        if (entry.menu == vorlet::editor::MenuId::Edit)
            items.push_back(&entry);
    int status = rows.size() == items.size() ? 0 : 2;
    if (status != 0)
        std::printf("%zu rows of ink for %zu items\n", rows.size(), items.size());

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    for (size_t index = 0; status != 2 && index < items.size(); ++index) {
        const auto& entry = *items[index];
        if (!entry.shortcut || entry.image != vorlet::editor::kNoImage)
            continue;
        const int captionEnd = rows[index].first + textWidth(copy, font, entry.caption);
        const int shortcutStart = rows[index].last + 1 -
            textWidth(copy, font, vorlet::editor::shortcutText(entry.shortcut));
        std::printf("%s\t%d\n", entry.caption, shortcutStart - captionEnd);
        if (shortcutStart < captionEnd)
            status = 1;
    }
    DeleteObject(font);
    SelectObject(copy, old);
    DeleteDC(copy);
    DeleteObject(picture);
    ReleaseDC(nullptr, screen);
    return status;
}
