// Vorlet — the main window of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/mainwindow.h"

#include <commdlg.h>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "editor/commands.h"
#include "editor/documentcommands.h"
#include "editor/documentfiles.h"
#include "editor/messages.h"
#include "win32/aboutbox.h"
#include "win32/dpi.h"
#include "win32/editpane.h"
#include "win32/fileprogress.h"
#include "win32/findreplace.h"
#include "win32/gotoline.h"
#include "win32/mainwindowtoolkit.h"
#include "win32/messageboxes.h"
#include "win32/messageloop.h"
#include "win32/pageprinter.h"
#include "win32/pwopen.h"
#include "win32/pwsave.h"
#include "win32/resource.h"
#include "win32/timedate.h"
#include "win32/widetext.h"
#include "win32/windowplacement.h"

using namespace vorlet::win32;

namespace {

constexpr wchar_t WINDOW_CLASS[] = L"TfrmMain";

namespace layout96 = vorlet::editor::mainwindow;
using vorlet::editor::CommandEntry;
using vorlet::editor::commandTable;

// The window's outer size and screen position in pixels at 96 DPI.
constexpr RECT FRAME{layout96::kLeft, layout96::kTop, layout96::kLeft + layout96::kWidth,
                     layout96::kTop + layout96::kHeight};

constexpr UINT_PTR UNDO_TIMER = 1;

// Opens m_fileToOpen once the message loop runs.
constexpr UINT WM_OPEN_NAMED_FILE = WM_APP + 1;

constexpr int ID_PANE = 10;
constexpr int ID_STATUS = 11;
constexpr int ID_PAGER = 12;
constexpr int ID_TOOLBAR = 13;

// The command's entry in the table; nullptr for an id that is no command's.
const CommandEntry* findCommand(UINT id)
{
    for (const CommandEntry& entry : commandTable())
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// The image a menu item shows, by command: its index in the image list.
int menuImage(UINT command)
{
    const CommandEntry* entry = findCommand(command);
    return entry ? entry->image : vorlet::editor::kNoImage;
}

// The system's virtual key for a key of the table.
WORD virtualKey(int key)
{
    switch (key) {
    case vorlet::editor::keyBackspace:
        return VK_BACK;
    case vorlet::editor::keyF3:
        return VK_F3;
    case vorlet::editor::keyF4:
        return VK_F4;
    case vorlet::editor::keyF5:
        return VK_F5;
    default:
        // The letters' virtual keys are their upper-case characters.
        return static_cast<WORD>(key);
    }
}

ACCEL accelerator(vorlet::editor::Shortcut key, WORD command)
{
    BYTE flags = FVIRTKEY;
    if (key.modifiers & vorlet::editor::modCtrl)
        flags |= FCONTROL;
    if (key.modifiers & vorlet::editor::modShift)
        flags |= FSHIFT;
    if (key.modifiers & vorlet::editor::modAlt)
        flags |= FALT;
    return ACCEL{flags, virtualKey(key.key), command};
}

// The file dialogs' filter: "Secure Text File|*.stx|All Files|*.*".
std::wstring fileFilter()
{
    std::wstring filter;
    for (const auto& entry : layout96::kFileFilters) {
        if (!filter.empty())
            filter += L'|';
        filter += toWide(entry.name) + L'|' + (*entry.pattern ? toWide(entry.pattern) : std::wstring(L"*.*"));
    }
    return filter;
}

LOGFONTW makeFont(const wchar_t* face, int height, BYTE charSet)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charSet;
    font.lfQuality = DEFAULT_QUALITY;
    wcscpy_s(font.lfFaceName, face);
    return font;
}

} // namespace

TfrmMain::TfrmMain()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    if (!GetClassInfoExW(instance, WINDOW_CLASS, &windowClass)) {
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(IDI_VORLET), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
        windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_VORLET), IMAGE_ICON,
                                                            GetSystemMetrics(SM_CXSMICON),
                                                            GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The dialog face colour.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = WINDOW_CLASS;
        if (!RegisterClassExW(&windowClass))
            throw std::runtime_error("Cannot register the main window");
    }

    m_fdFont = makeFont(L"MS Sans Serif", fontHeightForPoints(layout96::kFontDialogPoints, kBaseDpi), DEFAULT_CHARSET);

    // Until the window is first shown; showing it names Document1.
    m_window = CreateWindowExW(0, WINDOW_CLASS, toWide(vorlet::editor::mainwindow::initialCaption()).c_str(),
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, FRAME.left, FRAME.top, FRAME.right - FRAME.left,
                               FRAME.bottom - FRAME.top, nullptr, nullptr, instance, this);
    if (m_createFailure)
        std::rethrow_exception(m_createFailure);
    if (!m_window)
        throw std::runtime_error("Cannot create the main window");
    setMainWindow(m_window, m_accelerators);
}

TfrmMain::~TfrmMain()
{
    m_goTo.reset();
    m_findReplace.reset();
    m_printer.reset();
    // The pane first, while its control is there to overwrite its text.
    mTxt.reset();
    if (m_window)
        DestroyWindow(m_window);
    if (m_accelerators)
        DestroyAcceleratorTable(m_accelerators);
    if (ImageList1)
        ImageList_Destroy(ImageList1);
}

void TfrmMain::setDialogs(TfrmAbout* about, TfrmPwOpen* pwOpen, Tfrmpwsave* pwSave)
{
    m_about = about;
    m_pwOpen = pwOpen;
    m_pwSave = pwSave;
}

void TfrmMain::show(int showCommand)
{
    ShowWindow(m_window, showCommand);
    UpdateWindow(m_window);
}

// ---------------------------------------------------------------------------
// Building the window.

void TfrmMain::createPane()
{
    // Wrapped at the pane's width (no horizontal scrolling), a vertical
    // scroll bar; Tab and Enter go into the text; no length limit. The
    // selection stays shown while the find dialog has the keyboard.
    mTxt = std::make_unique<EditPane>(m_window, ID_PANE);
}

void TfrmMain::createMenus()
{
    MainMenu1 = CreateMenu();
    for (const vorlet::editor::MenuEntry& menuEntry : vorlet::editor::kMenus) {
        HMENU menu = CreatePopupMenu();
        const auto items = commandTable();
        const bool withImages = std::any_of(items.begin(), items.end(), [&menuEntry](const CommandEntry& entry) {
            return entry.menu == menuEntry.id && entry.image != vorlet::editor::kNoImage;
        });
        for (const CommandEntry& entry : items) {
            if (entry.menu != menuEntry.id)
                continue;
            if (entry.separatorBefore)
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            // The shown key in the item's second column.
            std::wstring caption = toWide(entry.caption);
            if (entry.shortcut)
                caption += L'\t' + toWide(vorlet::editor::shortcutText(entry.shortcut));
            AppendMenuW(menu, MF_STRING, entry.id, caption.c_str());
            if (withImages) {
                // The image is drawn by the window from the image list, so it
                // follows the enabled state and the DPI. Every item of a menu
                // with images has one, blank where the command has none: the
                // menu places the shortcuts' column after the longest text
                // with its image column; an item without one would have its
                // text, which starts after that column, run into the shortcut.
                MENUITEMINFOW info{};
                info.cbSize = sizeof(info);
                info.fMask = MIIM_BITMAP;
                info.hbmpItem = HBMMENU_CALLBACK;
                SetMenuItemInfoW(menu, entry.id, FALSE, &info);
            }
        }
        AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), toWide(menuEntry.caption).c_str());
    }
    SetMenu(m_window, MainMenu1);
}

void TfrmMain::createAccelerators()
{
    // Every shown key but Alt+F4, the system's own close key; and the pane's
    // undo keys (Ctrl+Z, Alt+Backspace), as in the system's edit control.
    std::vector<ACCEL> keys;
    for (const CommandEntry& entry : commandTable()) {
        if (entry.shortcut && !entry.desktopKey)
            keys.push_back(accelerator(entry.shortcut, entry.id));
        for (const vorlet::editor::Shortcut key : entry.paneKeys)
            if (key)
                keys.push_back(accelerator(key, entry.id));
    }
    m_accelerators = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void TfrmMain::createToolBar()
{
    // A page scroller along the top holds the toolbar and scrolls it
    // sideways when the window is too narrow; it scrolls only when asked.
    PageScroller1 = CreateWindowExW(0, WC_PAGESCROLLERW, nullptr, WS_CHILD | WS_VISIBLE | PGS_HORZ, 0, 0, 0, 0,
                                    m_window, reinterpret_cast<HMENU>(ID_PAGER), GetModuleHandleW(nullptr), nullptr);
    ToolBar1 = CreateWindowExW(
        0, TOOLBARCLASSNAMEW, nullptr,
        WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN, 0,
        0, 0, 0, PageScroller1, reinterpret_cast<HMENU>(ID_TOOLBAR), GetModuleHandleW(nullptr), nullptr);
    if (!PageScroller1 || !ToolBar1)
        throw std::runtime_error("Cannot create the toolbar");
    SendMessageW(ToolBar1, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Clicks and tooltip requests come to the main window, past the scroller.
    SendMessageW(ToolBar1, TB_SETPARENT, reinterpret_cast<WPARAM>(m_window), 0);

    // tbNewFile, tbOpenFile, tbSaveFile, tbPrint, ToolButton6, tbUndo, tbCut,
    // tbCopy, tbPaste, ToolButton1, tbTimeDate.
    std::vector<TBBUTTON> buttons;
    for (const CommandEntry& entry : commandTable()) {
        if (!entry.buttonName)
            continue;
        if (entry.buttonSeparatorBefore)
            buttons.push_back(TBBUTTON{layout96::kButtonSeparatorWidth, 0, 0, BTNS_SEP, {}, 0, -1});
        buttons.push_back(TBBUTTON{entry.image, entry.id, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1});
    }
    SendMessageW(ToolBar1, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(PageScroller1, PGM_SETCHILD, 0, reinterpret_cast<LPARAM>(ToolBar1));
}

void TfrmMain::createStatusBar()
{
    // One empty panel: two panels are defined, "Vorlet v1.0" and "Ready - No
    // File", but single-panel mode hides them.
    sbar = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr,
                           WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 0, 0, 0,
                           m_window, reinterpret_cast<HMENU>(ID_STATUS), GetModuleHandleW(nullptr), nullptr);
    if (!sbar)
        throw std::runtime_error("Cannot create the status bar");
    SendMessageW(sbar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Vorlet v1.0"));
    SendMessageW(sbar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"Ready - No File"));
    SendMessageW(sbar, SB_SIMPLE, TRUE, 0);
    SendMessageW(sbar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(L""));
}

void TfrmMain::loadImages()
{
    m_imageSize = scalePixels(layout96::kImageSize, m_dpi);
    HIMAGELIST images = ImageList_Create(m_imageSize, m_imageSize, ILC_COLOR32 | ILC_MASK, IMAGE_COUNT, 0);
    for (int index = 0; index < IMAGE_COUNT; ++index) {
        // Each image is an icon holding several sizes: the nearest to the
        // size this DPI needs is taken and scaled.
        auto* icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_IMAGE_FIRST + index),
                                                   IMAGE_ICON, m_imageSize, m_imageSize, LR_DEFAULTCOLOR));
        ImageList_AddIcon(images, icon);
        DestroyIcon(icon);
    }
    SendMessageW(ToolBar1, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    if (ImageList1)
        ImageList_Destroy(ImageList1);
    ImageList1 = images;
}

void TfrmMain::applyDpi(int dpi)
{
    const int oldDpi = m_dpi;
    m_dpi = dpi > 0 ? dpi : kBaseDpi;

    loadImages();
    SendMessageW(ToolBar1, TB_SETBITMAPSIZE, 0, MAKELPARAM(m_imageSize, m_imageSize));
    SendMessageW(ToolBar1, TB_SETBUTTONSIZE, 0,
                 MAKELPARAM(scalePixels(layout96::kButtonWidth, m_dpi), scalePixels(layout96::kButtonHeight, m_dpi)));
    const auto buttonCount = static_cast<int>(SendMessageW(ToolBar1, TB_BUTTONCOUNT, 0, 0));
    for (int index = 0; index < buttonCount; ++index) {
        TBBUTTON button{};
        SendMessageW(ToolBar1, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
        if (!(button.fsStyle & BTNS_SEP))
            continue;
        TBBUTTONINFOW info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_SIZE | TBIF_BYINDEX;
        info.cx = static_cast<WORD>(scalePixels(layout96::kButtonSeparatorWidth, m_dpi));
        SendMessageW(ToolBar1, TB_SETBUTTONINFOW, index, reinterpret_cast<LPARAM>(&info));
    }
    // The scroller asks the toolbar's width again (PGN_CALCSIZE).
    SendMessageW(PageScroller1, PGM_RECALCSIZE, 0, 0);
    std::array<int, 2> parts = {scalePixels(100, m_dpi), scalePixels(150, m_dpi)};
    SendMessageW(sbar, SB_SETPARTS, parts.size(), reinterpret_cast<LPARAM>(parts.data()));

    // The pane's font keeps its size in 96-DPI terms: "Fixedsys" 12 pixels
    // high at first, or the font the user chose. Fixedsys is asked for as
    // the fixed-pitch face it is, so that where it is missing the system
    // gives its fixed-pitch font, not a proportional one.
    const bool fontSet = m_paneLogFont.lfFaceName[0] != L'\0';
    LOGFONTW paneFont = m_paneLogFont;
    if (!fontSet) {
        paneFont = makeFont(L"Fixedsys", fontHeightForPixels(layout96::kPaneFontPixels, kBaseDpi), ANSI_CHARSET);
        paneFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    }
    const int fromDpi = fontSet ? oldDpi : kBaseDpi;
    paneFont.lfHeight = MulDiv(paneFont.lfHeight, m_dpi, fromDpi);
    setPaneFont(paneFont);
    layout();
}

void TfrmMain::setPaneFont(const LOGFONTW& font)
{
    // Kept as the system gives it, so Set Font opens on the pane's font.
    m_paneLogFont = mTxt->setFont(font, m_dpi);
}

void TfrmMain::layout()
{
    // Setting the menu while the window is made asks for a layout before
    // the bars and the progress display exist: there is nothing to place yet.
    if (!m_progress)
        return;
    RECT client{};
    GetClientRect(m_window, &client);
    const int width = client.right - client.left;
    const int pagerHeight = scalePixels(layout96::kToolBarHeight, m_dpi);
    const int statusHeight = scalePixels(layout96::kStatusBarHeight, m_dpi);
    MoveWindow(PageScroller1, 0, 0, width, pagerHeight, TRUE);
    // A change of position has the scroller show or hide its arrows for the
    // new width (Wine's updates them only then): one step on and back.
    const LRESULT position = SendMessageW(PageScroller1, PGM_GETPOS, 0, 0);
    SendMessageW(PageScroller1, PGM_SETPOS, 0, position + 1);
    SendMessageW(PageScroller1, PGM_SETPOS, 0, position);
    MoveWindow(sbar, 0, client.bottom - statusHeight, width, statusHeight, TRUE);
    MoveWindow(mTxt->handle(), 0, pagerHeight, width, std::max<int>(0, client.bottom - pagerHeight - statusHeight),
               TRUE);
    m_progress->layout(m_dpi);
}

// ---------------------------------------------------------------------------
// Messages.

LRESULT CALLBACK TfrmMain::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TfrmMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TfrmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_CREATE) {
        // A window whose controls could not all be made is not created at
        // all; the constructor throws what went wrong.
        try {
            return self->handleMessage(message, wParam, lParam);
        } catch (...) {
            self->m_createFailure = std::current_exception();
            return -1;
        }
    }
    return guarded([&] { return self->handleMessage(message, wParam, lParam); }, LRESULT{0});
}

LRESULT TfrmMain::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_findReplace && m_findReplace->handleMessage(message, lParam))
        return 0;
    switch (message) {
    case WM_CREATE:
        createPane();
        createMenus();
        createToolBar();
        createStatusBar();
        createAccelerators();
        m_progress = std::make_unique<FileProgress>(m_window, sbar);
        m_findReplace = std::make_unique<FindReplace>(m_window, *mTxt, sbar, [this](const std::function<bool()>& edit) {
            // The pane reports each of the changes; the handler runs once.
            m_settingText = true;
            const bool changed = edit();
            m_settingText = false;
            if (changed)
                mTxtChange();
        });
        m_printer = std::make_unique<PagePrinter>(m_window, *mTxt);
        m_toolkit = std::make_unique<MainWindowToolkit>(*this);
        m_files = std::make_unique<vorlet::editor::DocumentFiles>(*m_toolkit, vorlet::stx::Ciphers{bf, tf, c1, c2},
                                                                  sha);
        m_commands = std::make_unique<vorlet::editor::DocumentCommands>(*m_toolkit, *m_files);
        m_dpi = static_cast<int>(GetDpiForWindow(m_window));
        if (m_dpi != kBaseDpi) {
            // The outer size and place are given at 96 DPI.
            SetWindowPos(m_window, nullptr, scalePixels(FRAME.left, m_dpi), scalePixels(FRAME.top, m_dpi),
                         scalePixels(FRAME.right - FRAME.left, m_dpi), scalePixels(FRAME.bottom - FRAME.top, m_dpi),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        fitToWorkArea();
        cascade();
        applyDpi(m_dpi);
        SetTimer(m_window, UNDO_TIMER, layout96::kUndoIntervalMs, nullptr);
        AddClipboardFormatListener(m_window);
        // Files dropped on any part of the window open.
        DragAcceptFiles(m_window, TRUE);
        refreshCommandStates();
        return 0;
    case WM_SHOWWINDOW:
        // Only the first showing starts a document.
        if (wParam && !m_shown) {
            m_shown = true;
            FormShow();
        }
        break;
    case WM_SIZE:
        layout();
        return 0;
    case WM_SETFOCUS:
        if (mTxt)
            SetFocus(mTxt->handle());
        return 0;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == mTxt->handle()) {
            // Signed screen coordinates; (-1, -1) from the keyboard.
            mTxt->showContextMenu({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            refreshCommandStates();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // Busy while a long save or open shows its progress.
        if (m_progress && m_progress->isShown()) {
            SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
            return TRUE;
        }
        break;
    case WM_DPICHANGED: {
        applyDpi(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_TIMER:
        if (wParam == UNDO_TIMER) {
            tmrUndoTimer();
            return 0;
        }
        break;
    case WM_CLIPBOARDUPDATE:
    case WM_INITMENUPOPUP:
        refreshCommandStates();
        return 0;
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_NOTIFY:
        return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_MEASUREITEM: {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item.CtlType == ODT_MENU) {
            // The image column's width for every item; the height of an
            // image only where there is one, so an item without keeps the
            // height of its text.
            const bool image = menuImage(item.itemID) != vorlet::editor::kNoImage;
            item.itemWidth = static_cast<UINT>(m_imageSize);
            item.itemHeight = image ? static_cast<UINT>(m_imageSize) : 0;
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType == ODT_MENU) {
            drawMenuImage(item);
            return TRUE;
        }
        break;
    }
    case WM_DROPFILES:
        openDroppedFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_OPEN_NAMED_FILE:
        if (m_fileToOpen) {
            const std::string path = std::move(*m_fileToOpen);
            m_fileToOpen.reset();
            m_commands->openAtStart(path);
        }
        return 0;
    case WM_CLOSE: {
        bool canClose = true;
        FormCloseQuery(canClose);
        if (canClose)
            DestroyWindow(m_window);
        return 0;
    }
    case WM_QUERYENDSESSION:
        // No question can be asked as the session ends: it may end only
        // when no text would be lost; otherwise it is held up, with the
        // reason for the desktop to show.
        if (m_commands->sessionMayEnd()) {
            ShutdownBlockReasonDestroy(m_window);
            return TRUE;
        }
        ShutdownBlockReasonCreate(m_window, toWide(vorlet::editor::messages::kSessionEndRefused).c_str());
        return FALSE;
    case WM_ENDSESSION:
        // The session ends now, with nothing to lose: the program ends with
        // it rather than be stopped in the middle of something.
        if (wParam)
            DestroyWindow(m_window);
        return 0;
    case WM_DESTROY:
        // The document closes with the window: its text is overwritten
        // while the pane is still there (none when creating it failed).
        if (mTxt)
            mTxt->clear();
        KillTimer(m_window, UNDO_TIMER);
        RemoveClipboardFormatListener(m_window);
        // Closing the main window ends the program.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void TfrmMain::onCommand(int id, int code, HWND control)
{
    if (mTxt && control == mTxt->handle()) {
        if (code == EN_CHANGE && !m_settingText)
            mTxtChange();
        return;
    }
    runCommand(static_cast<WORD>(id));
}

void TfrmMain::runCommand(WORD command)
{
    using namespace vorlet::editor;
    switch (command) {
    case cmdNew:
        tbNewFileClick();
        break;
    case cmdOpen:
        tbOpenFileClick();
        break;
    case cmdSave:
        tbSaveFileClick();
        break;
    case cmdSaveAs:
        SaveAs1Click();
        break;
    case cmdExit:
        Exit1Click();
        break;
    case cmdUndo:
        Undo1Click();
        break;
    // The edit actions act on the pane, the window's only edit control.
    case cmdCut:
        mTxt->cut();
        break;
    case cmdCopy:
        mTxt->copy();
        break;
    case cmdPaste:
        mTxt->paste();
        break;
    case cmdSelectAll:
        SelectAll1Click();
        break;
    case cmdTimeDate:
        TimeDate1Click();
        break;
    case cmdSetFont:
        SetFont1Click();
        break;
    case cmdAbout:
        About1Click();
        break;
    case cmdDelete:
        Delete1Click();
        break;
    case cmdFind:
        Find1Click();
        break;
    case cmdFindNext:
        FindNext1Click();
        break;
    case cmdFindPrevious:
        FindPrevious1Click();
        break;
    case cmdReplace:
        Replace1Click();
        break;
    case cmdGoTo:
        GoTo1Click();
        break;
    case cmdPrint:
        Print1Click();
        break;
    case cmdPageSetup:
        PageSetup1Click();
        break;
    default:
        break;
    }
}

LRESULT TfrmMain::onNotify(const NMHDR& header)
{
    if (mTxt && header.hwndFrom == mTxt->handle()) {
        if (mTxt->onNotify(header))
            showCaretPosition();
        return 0;
    }
    if (header.code == TTN_GETDISPINFOW) {
        // The button's tooltip, none on Undo and Time/Date; short enough
        // for the notification's own buffer.
        auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
        const CommandEntry* entry = findCommand(static_cast<UINT>(header.idFrom));
        wcsncpy_s(info.szText, entry ? toWide(entry->toolTip).c_str() : L"", _TRUNCATE);
        info.lpszText = info.szText;
        info.hinst = nullptr;
        return 0;
    }
    if (header.hwndFrom == PageScroller1 && header.code == PGN_CALCSIZE) {
        auto& size = const_cast<NMPGCALCSIZE&>(reinterpret_cast<const NMPGCALCSIZE&>(header));
        SIZE ideal{};
        SendMessageW(ToolBar1, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
        if (size.dwFlag == PGF_CALCWIDTH)
            size.iWidth = ideal.cx;
        else
            size.iHeight = ideal.cy;
        return 0;
    }
    return 0;
}

void TfrmMain::fitToWorkArea()
{
    // Within the work area of the monitor the window opens on, whatever the
    // scale: smaller when it would not fit, moved when it would stick out.
    RECT frame{};
    GetWindowRect(m_window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT fitted = fittedFrame(frame, monitor.rcWork);
    if (EqualRect(&fitted, &frame))
        return;
    SetWindowPos(m_window, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmMain::cascade()
{
    // Another main window of the program where this one opens: this one
    // moves down and right by the height of a caption and a frame, as the
    // system cascades windows, until its place is free.
    std::vector<POINT> taken;
    for (HWND other = FindWindowExW(nullptr, nullptr, WINDOW_CLASS, nullptr); other;
         other = FindWindowExW(nullptr, other, WINDOW_CLASS, nullptr)) {
        RECT frame{};
        if (other != m_window && IsWindowVisible(other) && GetWindowRect(other, &frame))
            taken.push_back(POINT{frame.left, frame.top});
    }
    RECT frame{};
    GetWindowRect(m_window, &frame);
    const auto dpi = static_cast<UINT>(m_dpi);
    const int step = GetSystemMetricsForDpi(SM_CYCAPTION, dpi) + GetSystemMetricsForDpi(SM_CYSIZEFRAME, dpi);
    const POINT at = cascadedPosition(POINT{frame.left, frame.top}, step, taken);
    if (at.x != frame.left || at.y != frame.top)
        SetWindowPos(m_window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmMain::drawMenuImage(const DRAWITEMSTRUCT& item)
{
    const int image = menuImage(item.itemID);
    if (image == vorlet::editor::kNoImage)
        return;
    const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - m_imageSize) / 2;
    IMAGELISTDRAWPARAMS draw{};
    draw.cbSize = sizeof(draw);
    draw.himl = ImageList1;
    draw.i = image;
    draw.hdcDst = item.hDC;
    draw.x = item.rcItem.left;
    draw.y = top;
    draw.rgbBk = CLR_NONE;
    draw.rgbFg = CLR_DEFAULT;
    draw.fStyle = ILD_TRANSPARENT;
    // A disabled item's image is drawn greyed.
    if (item.itemState & (ODS_GRAYED | ODS_DISABLED))
        draw.fState = ILS_SATURATE;
    ImageList_DrawIndirect(&draw);
}

void TfrmMain::setCommandEnabled(WORD command, bool enabled, bool hasButton)
{
    // Called ten times a second: a state is set only when it changes, so the
    // toolbar does not repaint its buttons for nothing.
    const bool menuEnabled = (GetMenuState(MainMenu1, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    if (menuEnabled != enabled)
        EnableMenuItem(MainMenu1, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    if (!hasButton)
        return;
    const bool buttonEnabled = SendMessageW(ToolBar1, TB_ISBUTTONENABLED, command, 0) != 0;
    if (buttonEnabled != enabled)
        SendMessageW(ToolBar1, TB_ENABLEBUTTON, command, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void TfrmMain::refreshCommandStates()
{
    // Undo follows the pane; Cut, Copy and Delete need a selection, Paste text on the clipboard.
    vorlet::editor::EditState state;
    state.canUndo = mTxt->canUndoStep();
    const auto [start, end] = mTxt->selection();
    state.hasSelection = start != end;
    state.clipboardHasText = IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
    for (const CommandEntry& entry : commandTable())
        setCommandEnabled(entry.id, vorlet::editor::commandEnabled(entry.id, state), entry.buttonName != nullptr);
}

void TfrmMain::showCaretPosition()
{
    // A search's note stays until the next search; while the progress of a
    // save or an open shows, the place of the caret does not.
    if (m_findReplace && !m_findReplace->statusNote().empty())
        return;
    std::wstring note;
    if (!m_progress || !m_progress->isShown()) {
        const auto [line, column] = mTxt->caretPosition();
        note = toWide(vorlet::editor::messages::caretPosition(line, column));
    }
    // Also after a note was taken away (a search found without wrapping).
    wchar_t shown[64] = L"";
    const auto length = LOWORD(SendMessageW(sbar, SB_GETTEXTLENGTHW, SB_SIMPLEID, 0));
    if (length < std::size(shown))
        SendMessageW(sbar, SB_GETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(shown));
    if (note == m_caretNote && note == shown)
        return;
    m_caretNote = note;
    SendMessageW(sbar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(m_caretNote.c_str()));
}

// ---------------------------------------------------------------------------
// Dialogs.

namespace {

// The chosen path and the 1-based index of the filter selected with it.
std::optional<std::pair<std::wstring, DWORD>> runFileDialog(HWND owner, bool save, const std::wstring& folder = {},
                                                            const std::wstring& name = {})
{
    const std::wstring filter = fileDialogFilter(fileFilter());
    // Room for the longest path the system allows, starting with the name.
    std::wstring path = name.substr(0, 32767);
    path.resize(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // Resizable, the read-only check box hidden. Open: the file and its
    // folder must exist. Save: the folder must exist; the editor's logic
    // asks before an existing file is replaced, and the extension is added
    // afterwards, for the Secure Text File filter only.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!save)
        dialog.Flags |= OFN_FILEMUSTEXIST;
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen)
        return std::nullopt;
    path.resize(wcslen(path.c_str()));
    return std::pair(std::move(path), dialog.nFilterIndex);
}

} // namespace

std::optional<std::wstring> TfrmMain::runOpenDialog()
{
    const auto chosen = runFileDialog(m_window, false);
    if (!chosen)
        return std::nullopt;
    return chosen->first;
}

std::optional<std::wstring> TfrmMain::runSaveDialog(const std::wstring& folder, const std::wstring& name)
{
    const auto chosen = runFileDialog(m_window, true, folder, name);
    if (!chosen)
        return std::nullopt;
    if (chosen->second != 1)
        return chosen->first;
    return toWide(vorlet::editor::withStxExtension(toUtf8(chosen->first)));
}

std::string TfrmMain::paneText() const
{
    return mTxt->text();
}

void TfrmMain::clearPane()
{
    const bool heldText = !mTxt->empty();
    m_settingText = true;
    mTxt->clear();
    m_settingText = false;
    if (heldText)
        mTxtChange();
}

void TfrmMain::setPaneText(std::string_view text)
{
    clearPane();
    if (text.empty())
        return;
    m_settingText = true;
    mTxt->append(text);
    m_settingText = false;
    mTxtChange();
}

// ---------------------------------------------------------------------------
// Routines of the document.

void TfrmMain::UpdateCaption()
{
    m_commands->updateCaption();
}

void TfrmMain::NewDocument()
{
    m_commands->newDocument();
}

bool TfrmMain::SaveDocument()
{
    return m_files->saveDocument(m_commands->state());
}

bool TfrmMain::LoadDocument()
{
    return m_files->loadDocument(m_commands->state());
}

// ---------------------------------------------------------------------------
// Event handlers.

void TfrmMain::FormShow()
{
    NewDocument();
}

void TfrmMain::openWhenShown(const std::string& path)
{
    // Posted, so the prompt comes once the window is on screen and the
    // message loop runs.
    m_fileToOpen = path;
    PostMessageW(m_window, WM_OPEN_NAMED_FILE, 0, 0);
}

void TfrmMain::openDroppedFiles(HDROP drop)
{
    // The first file of a drop opens, as Open would open it.
    std::wstring path;
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    if (length > 0 && length != 0xFFFFFFFFu) {
        path.resize(length + 1);
        DragQueryFileW(drop, 0, path.data(), length + 1);
        path.resize(length);
    }
    DragFinish(drop);
    if (!path.empty()) {
        SetForegroundWindow(m_window);
        m_commands->openPath(toUtf8(path));
    }
}

void TfrmMain::FormCloseQuery(bool& canClose)
{
    canClose = m_commands->closeQuery();
}

void TfrmMain::mTxtChange()
{
    m_commands->change();
}

void TfrmMain::tbNewFileClick()
{
    m_commands->newFile();
}

void TfrmMain::tbOpenFileClick()
{
    m_commands->openFile();
}

void TfrmMain::tbSaveFileClick()
{
    m_commands->save();
}

void TfrmMain::SaveAs1Click()
{
    m_commands->saveAs();
}

void TfrmMain::Exit1Click()
{
    // The close question runs as for the close button.
    SendMessageW(m_window, WM_CLOSE, 0, 0);
}

void TfrmMain::Undo1Click()
{
    // The pane's own single undo step: undoing again re-does.
    mTxt->undoStep();
}

void TfrmMain::SelectAll1Click()
{
    mTxt->selectAll();
}

void TfrmMain::TimeDate1Click()
{
    // The pane is read-only while it waits for a file's text.
    if (mTxt->readOnly())
        return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Not recorded for undo, and the undo buffer is emptied.
    mTxt->replaceSelection(toUtf8(timeDateText(now)), false);
    refreshCommandStates();
}

void TfrmMain::SetFont1Click()
{
    m_fdFont = m_paneLogFont;
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = m_window;
    dialog.lpLogFont = &m_fdFont;
    // Screen fonts of any size, starting at the pane's font.
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    fdClose(ChooseFontW(&dialog) != FALSE);
}

void TfrmMain::fdClose(bool confirmed)
{
    // After Cancel the pane keeps its own font, whatever was picked meanwhile.
    if (confirmed)
        setPaneFont(m_fdFont);
}

void TfrmMain::About1Click()
{
    m_about->showModal();
}

void TfrmMain::tmrUndoTimer()
{
    refreshCommandStates();
    // The progress comes and goes without a word to the window.
    showCaretPosition();
}

void TfrmMain::Find1Click()
{
    m_findReplace->conversation().find();
}

void TfrmMain::Replace1Click()
{
    m_findReplace->conversation().replace();
}

void TfrmMain::FindNext1Click()
{
    m_findReplace->conversation().findNext();
}

void TfrmMain::FindPrevious1Click()
{
    m_findReplace->conversation().findPrevious();
}

void TfrmMain::GoTo1Click()
{
    if (!m_goTo)
        m_goTo = std::make_unique<TfrmGoTo>(m_window);
    if (const auto line = m_goTo->ask(mTxt->selectionLine(), mTxt->lineCount()))
        goToLine(*line);
}

void TfrmMain::goToLine(int line)
{
    mTxt->goToLine(line);
}

void TfrmMain::Delete1Click()
{
    mTxt->deleteSelection();
}

void TfrmMain::PageSetup1Click()
{
    m_printer->pageSetup();
}

void TfrmMain::Print1Click()
{
    m_printer->print();
}
