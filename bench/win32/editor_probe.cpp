// Vorlet — the Windows editor's timings, taken inside a Windows process (run
// under Wine by bench_editor_win32, which reports them):
//   editor_probe window
//       shows a bare top-level window titled "Vorlet probe window" and waits:
//       the floor for the editor's start-up to its first shown window;
//   editor_probe files FOLDER ITERATIONS
//       opens and saves the 16 MiB benchmark document in the real main window
//       (LoadDocument from the accepted password to the text in the pane;
//       SaveDocument from the pane to the file on disk) and, in alternating
//       order, the references: the core's decryption plus WM_SETTEXT of the
//       same text on a bare EDIT control (the pane before Scintilla), and
//       WM_GETTEXT from that control plus the core's save. Prints "name
//       seconds" lines of the means;
//   editor_probe replace ITERATIONS
//       Replace All of 10,000 matches in the 16 MiB benchmark document in the
//       real main window (each occurrence replaced in the pane, all of them
//       one step for undo) and, in alternating order, the reference: a plain
//       replacement loop over the same std::wstring plus WM_SETTEXT of the
//       result on a bare EDIT control (the pane before Scintilla; no undo).
//       Prints the means;
//   editor_probe big FOLDER ITERATIONS
//       writes the 16 MiB benchmark document as FOLDER\document.stx and its
//       plaintext as FOLDER\document.txt (for Wine's notepad beside it),
//       then in the real main window, shown: the open from the accepted
//       password to the text painted on screen, the process's private
//       memory added by the opened text (over its size), and a key typed at
//       the end of the text until it is painted (twenty keys after the jump
//       to the end: their mean and the slowest). Prints the means.
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/editorbench.h"
#include "editor/documentcommands.h"
#include "stx/securetextfile.h"
#include "win32/editorwindows.h"
#include "win32/editpane.h"
#include "win32/widetext.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* PASSWORD = "benchmark password";

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

LRESULT CALLBACK bareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeBareWindow(const wchar_t* title)
{
    WNDCLASSW type{};
    type.lpfnWndProc = bareWindowProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    type.lpszClassName = L"VorletProbeWindow";
    RegisterClassW(&type);
    return CreateWindowExW(0, type.lpszClassName, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480,
                           nullptr, nullptr, type.hInstance, nullptr);
}

int showBareWindow()
{
    HWND window = makeBareWindow(L"Vorlet probe window");
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

void pumpMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int measureFiles(const std::wstring& folder, int iterations)
{
    const std::string document = bench::documentBytes();
    const std::wstring wideText = vorlet::win32::toWide(document);
    const std::string dir = vorlet::win32::toUtf8(folder);
    const std::string source = dir + "\\document.stx";
    const std::string saved = dir + "\\saved.stx";
    const std::string reference = dir + "\\reference.stx";
    vorlet::stx::CipherSet components;
    if (vorlet::stx::saveDocument(source, PASSWORD, document, components.ciphers, {}) !=
        vorlet::stx::SaveStatus::Saved) {
        std::fprintf(stderr, "cannot write %s\n", source.c_str());
        return 1;
    }

    vorlet::win32::EditorWindows windows;
    TfrmMain& main = windows.frmMain;
    main.show(SW_SHOWNORMAL);
    pumpMessages();
    auto& state = main.commands().state();
    state.Password = PASSWORD;

    // The toolkit's floor: a bare EDIT control made as the pane is.
    HWND host = makeBareWindow(L"Vorlet probe reference");
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0,
                                0, 600, 400, host, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    ShowWindow(host, SW_SHOWNORMAL);
    pumpMessages();

    const std::vector<vorlet::stx::SecretString> passwords{PASSWORD};
    double open = 0, decrypt = 0, setText = 0, save = 0, getText = 0, encrypt = 0;
    bool editorFirst = false;
    for (int i = 0; i < iterations; ++i) {
        bench::runInTurns(
            editorFirst,
            [&] {
                state.FilePath = source;
                main.clearPane();
                pumpMessages();
                const auto t0 = Clock::now();
                if (!main.LoadDocument())
                    std::fprintf(stderr, "the editor did not open the file\n");
                open += seconds(Clock::now() - t0);
            },
            [&] {
                std::string body;
                body.reserve(document.size());
                auto t0 = Clock::now();
                vorlet::stx::loadDocument(source, passwords, components.ciphers, components.sha,
                                          [&](std::string_view chunk) { body.append(chunk); }, {});
                decrypt += seconds(Clock::now() - t0);
                SetWindowTextW(edit, L"");
                pumpMessages();
                t0 = Clock::now();
                SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wideText.c_str()));
                setText += seconds(Clock::now() - t0);
            });
        if (main.paneText() != document) {
            std::fprintf(stderr, "the editor's text differs from the document\n");
            return 1;
        }
        bench::runInTurns(
            editorFirst,
            [&] {
                state.FilePath = saved;
                pumpMessages();
                const auto t0 = Clock::now();
                if (!main.SaveDocument())
                    std::fprintf(stderr, "the editor did not save\n");
                save += seconds(Clock::now() - t0);
            },
            [&] {
                pumpMessages();
                auto t0 = Clock::now();
                const int length = static_cast<int>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
                std::wstring taken(static_cast<size_t>(length) + 1, L'\0');
                SendMessageW(edit, WM_GETTEXT, taken.size(), reinterpret_cast<LPARAM>(taken.data()));
                getText += seconds(Clock::now() - t0);
                t0 = Clock::now();
                vorlet::stx::saveDocument(reference, PASSWORD, document, components.ciphers, {});
                encrypt += seconds(Clock::now() - t0);
            });
    }
    // Same text, same password: the same file, byte for byte.
    std::string a, b;
    vorlet::stx::loadDocument(saved, passwords, components.ciphers, components.sha,
                              [&](std::string_view c) { a.append(c); }, {});
    vorlet::stx::loadDocument(reference, passwords, components.ciphers, components.sha,
                              [&](std::string_view c) { b.append(c); }, {});
    if (a != document || b != document) {
        std::fprintf(stderr, "a saved file does not hold the document\n");
        return 1;
    }

    const double n = iterations;
    std::printf("open_s %.6f\ndecrypt_s %.6f\nsettext_s %.6f\n", open / n, decrypt / n, setText / n);
    std::printf("save_s %.6f\ngettext_s %.6f\nencrypt_s %.6f\n", save / n, getText / n, encrypt / n);
    std::fflush(stdout);
    state.Saved = true;
    DestroyWindow(host);
    return 0;
}

// The benchmark document with " zebra " put in at the first space after
// each ten-thousandth of it: 10,000 whole-word matches of a word found
// nowhere else.
std::string textWithMatches()
{
    std::string text = bench::documentBytes();
    constexpr size_t MATCHES = 10000;
    const size_t step = text.size() / MATCHES;
    for (size_t i = 0; i < MATCHES; ++i) {
        size_t at = i * step;
        while (at < text.size() && text[at] != ' ')
            ++at;
        text.replace(at, 1, " zebra ");
    }
    return text;
}

int measureReplaceAll(int iterations)
{
    const std::string text = textWithMatches();
    const std::wstring wideText = vorlet::win32::toWide(text);
    const vorlet::editor::TextSearch<char> search{"zebra", true, true, false};
    const std::string replacement = "giraffe";

    vorlet::win32::EditorWindows windows;
    TfrmMain& main = windows.frmMain;
    main.show(SW_SHOWNORMAL);
    pumpMessages();

    HWND host = makeBareWindow(L"Vorlet probe reference");
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                                    ES_NOHIDESEL,
                                0, 0, 600, 400, host, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    ShowWindow(host, SW_SHOWNORMAL);
    pumpMessages();

    double editor = 0, reference = 0;
    bool editorFirst = false;
    std::string expected;
    for (int i = 0; i < iterations; ++i) {
        bench::runInTurns(
            editorFirst,
            [&] {
                main.clearPane();
                main.setPaneText(text);
                pumpMessages();
                const auto t0 = Clock::now();
                const size_t count = main.mTxt->replaceAll(search, replacement);
                pumpMessages();
                editor += seconds(Clock::now() - t0);
                if (count != 10000)
                    std::fprintf(stderr, "Replace All replaced %zu, not 10000\n", count);
            },
            [&] {
                SetWindowTextW(edit, L"");
                pumpMessages();
                const auto t0 = Clock::now();
                std::wstring replaced;
                replaced.reserve(wideText.size() + 10000 * 2);
                size_t copied = 0;
                for (size_t at = wideText.find(L"zebra"); at != std::wstring::npos;
                     at = wideText.find(L"zebra", copied)) {
                    replaced.append(wideText, copied, at - copied).append(L"giraffe");
                    copied = at + 5;
                }
                replaced.append(wideText, copied);
                SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(replaced.c_str()));
                pumpMessages();
                reference += seconds(Clock::now() - t0);
                expected = vorlet::win32::toUtf8(replaced);
            });
    }
    if (main.paneText() != expected) {
        std::fprintf(stderr, "the editor's text differs from the reference's\n");
        return 1;
    }
    // One undo step brings the whole text back.
    main.Undo1Click();
    if (main.paneText() != text) {
        std::fprintf(stderr, "undo did not bring the text back\n");
        return 1;
    }
    const double n = iterations;
    std::printf("replace_s %.6f\nreplace_reference_s %.6f\n", editor / n, reference / n);
    std::fflush(stdout);
    main.commands().state().Saved = true;
    DestroyWindow(host);
    return 0;
}

// The process's committed private memory in bytes (its heaps and the
// blocks they map directly), summed over its address space.
double privateBytes()
{
    double total = 0;
    const auto* address = static_cast<const char*>(nullptr);
    MEMORY_BASIC_INFORMATION region{};
    while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += static_cast<double>(region.RegionSize);
        const auto* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    return total;
}

int measureBigDocument(const std::wstring& folder, int iterations)
{
    const std::string document = bench::documentBytes();
    const std::string dir = vorlet::win32::toUtf8(folder);
    const std::string source = dir + "\\document.stx";
    vorlet::stx::CipherSet components;
    if (vorlet::stx::saveDocument(source, PASSWORD, document, components.ciphers, {}) !=
        vorlet::stx::SaveStatus::Saved) {
        std::fprintf(stderr, "cannot write %s\n", source.c_str());
        return 1;
    }
    // The same plaintext for notepad.
    HANDLE plain = CreateFileW((folder + L"\\document.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (plain == INVALID_HANDLE_VALUE ||
        !WriteFile(plain, document.data(), static_cast<DWORD>(document.size()), &written, nullptr) ||
        written != document.size()) {
        std::fprintf(stderr, "cannot write the plaintext\n");
        return 1;
    }
    CloseHandle(plain);

    vorlet::win32::EditorWindows windows;
    TfrmMain& main = windows.frmMain;
    main.show(SW_SHOWNORMAL);
    pumpMessages();
    auto& state = main.commands().state();
    state.Password = PASSWORD;
    HWND pane = main.mTxt->handle();

    double open = 0, memory = 0, keys = 0, slowest = 0;
    constexpr int KEYS = 20;
    for (int i = 0; i < iterations; ++i) {
        state.FilePath = source;
        main.clearPane();
        pumpMessages();
        const double before = privateBytes();
        const auto t0 = Clock::now();
        if (!main.LoadDocument()) {
            std::fprintf(stderr, "the editor did not open the file\n");
            return 1;
        }
        // The text on screen: the window's waiting paint done now.
        RedrawWindow(main.handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        open += seconds(Clock::now() - t0);
        memory += (privateBytes() - before) / static_cast<double>(document.size());

        // Keys at the end, each until it is painted; the jump to the end
        // (Ctrl+End) is painted first, as it is on screen before a key.
        main.mTxt->select(main.mTxt->length(), main.mTxt->length());
        pumpMessages();
        RedrawWindow(pane, nullptr, nullptr, RDW_UPDATENOW);
        for (int k = 0; k < KEYS; ++k) {
            const auto k0 = Clock::now();
            SendMessageW(pane, WM_CHAR, L'x', 1);
            RedrawWindow(pane, nullptr, nullptr, RDW_UPDATENOW);
            const double s = seconds(Clock::now() - k0);
            keys += s;
            slowest = std::max(slowest, s);
        }
        if (main.mTxt->length() != document.size() + KEYS) {
            std::fprintf(stderr, "the keys did not reach the text\n");
            return 1;
        }
        main.commands().state().Saved = true;
    }
    if (main.paneText().compare(0, document.size(), document) != 0) {
        std::fprintf(stderr, "the editor's text differs from the document\n");
        return 1;
    }
    const double n = iterations;
    std::printf("open_visible_s %.6f\nmemory_over_text %.6f\n", open / n, memory / n);
    std::printf("key_end_s %.6f\nkey_end_slowest_s %.6f\n", keys / (n * KEYS), slowest);
    std::fflush(stdout);
    main.clearPane();
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wcscmp(argv[1], L"window") == 0)
        return showBareWindow();
    if (argc == 4 && std::wcscmp(argv[1], L"files") == 0)
        return measureFiles(argv[2], _wtoi(argv[3]));
    if (argc == 3 && std::wcscmp(argv[1], L"replace") == 0)
        return measureReplaceAll(_wtoi(argv[2]));
    if (argc == 4 && std::wcscmp(argv[1], L"big") == 0)
        return measureBigDocument(argv[2], _wtoi(argv[3]));
    std::fprintf(stderr,
                 "usage: editor_probe window | files FOLDER ITERATIONS | replace ITERATIONS | "
                 "big FOLDER ITERATIONS\n");
    return 2;
}
