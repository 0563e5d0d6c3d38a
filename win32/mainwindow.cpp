// Vorlet — the main window of the Windows editor.
// SPDX-License-Identifier: MIT
#include "win32/mainwindow.h"

#include <commdlg.h>

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "editor/documentcommands.h"
#include "editor/documentfiles.h"
#include "editor/messages.h"
#include "win32/aboutbox.h"
#include "win32/dpi.h"
#include "win32/editpane.h"
#include "win32/fileprogress.h"
#include "win32/gotoline.h"
#include "win32/mainwindowtoolkit.h"
#include "win32/messageboxes.h"
#include "win32/messageloop.h"
#include "win32/pwopen.h"
#include "win32/pwsave.h"
#include "win32/resource.h"
#include "win32/timedate.h"
#include "win32/widetext.h"
#include "win32/windowplacement.h"

using namespace vorlet::win32;

namespace {

constexpr wchar_t WINDOW_CLASS[] = L"TfrmMain";
constexpr wchar_t FILE_FILTER[] = L"Secure Text File|*.stx|All Files|*.*";

// The window's outer size and screen position in pixels at 96 DPI.
constexpr RECT FRAME{196, 107, 196 + 696, 107 + 480};
constexpr int PAGER_HEIGHT = 29;
constexpr int STATUS_HEIGHT = 19;
constexpr int BUTTON_WIDTH = 25;
constexpr int BUTTON_HEIGHT = 24;
constexpr int SEPARATOR_WIDTH = 8;
constexpr int IMAGE_SIZE = 18;

constexpr UINT_PTR UNDO_TIMER = 1;
constexpr UINT UNDO_INTERVAL_MS = 100;

// Opens m_fileToOpen once the message loop runs.
constexpr UINT WM_OPEN_NAMED_FILE = WM_APP + 1;

constexpr int ID_PANE = 10;
constexpr int ID_STATUS = 11;
constexpr int ID_PAGER = 12;
constexpr int ID_TOOLBAR = 13;

// Indexes in the image list.
enum Image : int { imgNew, imgOpen, imgSave, imgPrint, imgCut, imgCopy, imgPaste, imgUndo, imgTimeDate, imgNone = -1 };

// The image a menu item shows, by command.
int menuImage(UINT command)
{
    switch (command) {
    case TfrmMain::cmdNew:
        return imgNew;
    case TfrmMain::cmdOpen:
        return imgOpen;
    case TfrmMain::cmdSave:
        return imgSave;
    case TfrmMain::cmdPrint:
        return imgPrint;
    case TfrmMain::cmdUndo:
        return imgUndo;
    case TfrmMain::cmdCut:
        return imgCut;
    case TfrmMain::cmdCopy:
        return imgCopy;
    case TfrmMain::cmdPaste:
        return imgPaste;
    case TfrmMain::cmdTimeDate:
        return imgTimeDate;
    default:
        return imgNone;
    }
}

// The toolbar's tooltips, by command: none on Undo and Time/Date; Cut, Copy
// and Paste show their edit actions' hints.
const wchar_t* toolTip(UINT command)
{
    switch (command) {
    case TfrmMain::cmdNew:
        return L"New File";
    case TfrmMain::cmdOpen:
        return L"Open File";
    case TfrmMain::cmdSave:
        return L"Save File";
    case TfrmMain::cmdPrint:
        return L"Print File";
    case TfrmMain::cmdCut:
        return L"Cut";
    case TfrmMain::cmdCopy:
        return L"Copy";
    case TfrmMain::cmdPaste:
        return L"Paste";
    default:
        return L"";
    }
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

    m_fdFont = makeFont(L"MS Sans Serif", fontHeightForPoints(8, kBaseDpi), DEFAULT_CHARSET);

    // Until the window is first shown; showing it names Document1.
    m_window = CreateWindowExW(0, WINDOW_CLASS, L"Untitled - Vorlet", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, FRAME.left,
                               FRAME.top, FRAME.right - FRAME.left, FRAME.bottom - FRAME.top, nullptr, nullptr,
                               instance, this);
    if (m_createFailure)
        std::rethrow_exception(m_createFailure);
    if (!m_window)
        throw std::runtime_error("Cannot create the main window");
    setMainWindow(m_window, m_accelerators);
}

TfrmMain::~TfrmMain()
{
    m_goTo.reset();
    // The pane first, while its control is there to overwrite its text.
    mTxt.reset();
    if (m_devMode)
        GlobalFree(m_devMode);
    if (m_devNames)
        GlobalFree(m_devNames);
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
    const auto item = [](HMENU menu, UINT command, const wchar_t* caption) {
        AppendMenuW(menu, MF_STRING, command, caption);
        if (menuImage(command) != imgNone) {
            // The image is drawn by the window from the image list, so it
            // follows the enabled state and the DPI.
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_BITMAP;
            info.hbmpItem = HBMMENU_CALLBACK;
            SetMenuItemInfoW(menu, command, FALSE, &info);
        }
    };

    HMENU File1 = CreatePopupMenu();
    item(File1, cmdNew, L"&New\tCtrl+N");
    item(File1, cmdOpen, L"&Open...\tCtrl+O");
    // Ctrl+S saves, as in every editor: a key that silently did nothing would invite lost work.
    item(File1, cmdSave, L"&Save\tCtrl+S");
    item(File1, cmdSaveAs, L"Save &As...");
    AppendMenuW(File1, MF_SEPARATOR, 0, nullptr);
    item(File1, cmdPageSetup, L"Page Se&tup...");
    item(File1, cmdPrint, L"&Print\tCtrl+P");
    AppendMenuW(File1, MF_SEPARATOR, 0, nullptr);
    item(File1, cmdExit, L"E&xit\tAlt+F4");

    HMENU Edit1 = CreatePopupMenu();
    item(Edit1, cmdUndo, L"&Undo");
    AppendMenuW(Edit1, MF_SEPARATOR, 0, nullptr);
    // Cut, Copy and Paste carry their edit actions' captions.
    item(Edit1, cmdCut, L"Cu&t\tCtrl+X");
    item(Edit1, cmdCopy, L"&Copy\tCtrl+C");
    item(Edit1, cmdPaste, L"&Paste\tCtrl+V");
    item(Edit1, cmdDelete, L"De&lete");
    AppendMenuW(Edit1, MF_SEPARATOR, 0, nullptr);
    item(Edit1, cmdSelectAll, L"Select &All\tCtrl+A");
    item(Edit1, cmdTimeDate, L"Time/&Date\tF5");
    AppendMenuW(Edit1, MF_SEPARATOR, 0, nullptr);
    item(Edit1, cmdFind, L"F&ind...\tCtrl+F");
    item(Edit1, cmdFindNext, L"Find &Next\tF3");
    item(Edit1, cmdFindPrevious, L"Find Pre&vious\tShift+F3");
    item(Edit1, cmdReplace, L"&Replace...\tCtrl+H");
    item(Edit1, cmdGoTo, L"&Go To...\tCtrl+G");
    AppendMenuW(Edit1, MF_SEPARATOR, 0, nullptr);
    item(Edit1, cmdSetFont, L"Set &Font");

    HMENU Help1 = CreatePopupMenu();
    item(Help1, cmdAbout, L"&About...");

    MainMenu1 = CreateMenu();
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(File1), L"&File");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(Edit1), L"&Edit");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(Help1), L"&Help");
    SetMenu(m_window, MainMenu1);
}

void TfrmMain::createAccelerators()
{
    // Alt+F4 is the system's own close key.
    // Ctrl+Z and Alt+Backspace are the pane's one undo step, as in the
    // system's edit control.
    std::array<ACCEL, 16> keys = {{
        {FVIRTKEY | FCONTROL, 'N', cmdNew},
        {FVIRTKEY | FCONTROL, 'O', cmdOpen},
        {FVIRTKEY | FCONTROL, 'S', cmdSave},
        {FVIRTKEY | FCONTROL, 'P', cmdPrint},
        {FVIRTKEY | FCONTROL, 'X', cmdCut},
        {FVIRTKEY | FCONTROL, 'C', cmdCopy},
        {FVIRTKEY | FCONTROL, 'V', cmdPaste},
        {FVIRTKEY | FCONTROL, 'A', cmdSelectAll},
        {FVIRTKEY, VK_F5, cmdTimeDate},
        {FVIRTKEY | FCONTROL, 'F', cmdFind},
        {FVIRTKEY, VK_F3, cmdFindNext},
        {FVIRTKEY | FSHIFT, VK_F3, cmdFindPrevious},
        {FVIRTKEY | FCONTROL, 'H', cmdReplace},
        {FVIRTKEY | FCONTROL, 'G', cmdGoTo},
        {FVIRTKEY | FCONTROL, 'Z', cmdUndo},
        {FVIRTKEY | FALT, VK_BACK, cmdUndo},
    }};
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

    const auto button = [](int image, WORD command) {
        return TBBUTTON{image, command, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1};
    };
    const auto separator = [] { return TBBUTTON{SEPARATOR_WIDTH, 0, 0, BTNS_SEP, {}, 0, -1}; };
    std::array<TBBUTTON, 11> buttons = {
        button(imgNew, cmdNew),          // tbNewFile
        button(imgOpen, cmdOpen),        // tbOpenFile
        button(imgSave, cmdSave),        // tbSaveFile
        button(imgPrint, cmdPrint),      // tbPrint
        separator(),                     // ToolButton6
        button(imgUndo, cmdUndo),        // tbUndo
        button(imgCut, cmdCut),          // tbCut
        button(imgCopy, cmdCopy),        // tbCopy
        button(imgPaste, cmdPaste),      // tbPaste
        separator(),                     // ToolButton1
        button(imgTimeDate, cmdTimeDate) // tbTimeDate
    };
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
    m_imageSize = scalePixels(IMAGE_SIZE, m_dpi);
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
                 MAKELPARAM(scalePixels(BUTTON_WIDTH, m_dpi), scalePixels(BUTTON_HEIGHT, m_dpi)));
    for (int index : {4, 9}) {
        TBBUTTONINFOW info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_SIZE | TBIF_BYINDEX;
        info.cx = static_cast<WORD>(scalePixels(SEPARATOR_WIDTH, m_dpi));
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
        paneFont = makeFont(L"Fixedsys", fontHeightForPixels(12, kBaseDpi), ANSI_CHARSET);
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
    const int pagerHeight = scalePixels(PAGER_HEIGHT, m_dpi);
    const int statusHeight = scalePixels(STATUS_HEIGHT, m_dpi);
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
    if (m_findMessage && message == m_findMessage) {
        onFindMessage(*reinterpret_cast<const FINDREPLACEW*>(lParam));
        return 0;
    }
    switch (message) {
    case WM_CREATE:
        createPane();
        createMenus();
        createToolBar();
        createStatusBar();
        createAccelerators();
        m_progress = std::make_unique<FileProgress>(m_window, sbar);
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
        applyDpi(m_dpi);
        SetTimer(m_window, UNDO_TIMER, UNDO_INTERVAL_MS, nullptr);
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
            item.itemWidth = static_cast<UINT>(m_imageSize);
            item.itemHeight = static_cast<UINT>(m_imageSize);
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
    switch (id) {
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
        mTxt->onNotify(header);
        return 0;
    }
    if (header.code == TTN_GETDISPINFOW) {
        auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
        info.lpszText = const_cast<wchar_t*>(toolTip(static_cast<UINT>(header.idFrom)));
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

void TfrmMain::drawMenuImage(const DRAWITEMSTRUCT& item)
{
    const int image = menuImage(item.itemID);
    if (image == imgNone)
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

void TfrmMain::setCommandEnabled(WORD command, bool enabled)
{
    // Called ten times a second: a state is set only when it changes, so the
    // toolbar does not repaint its buttons for nothing.
    const bool menuEnabled = (GetMenuState(MainMenu1, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    if (menuEnabled != enabled)
        EnableMenuItem(MainMenu1, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    const bool buttonEnabled = SendMessageW(ToolBar1, TB_ISBUTTONENABLED, command, 0) != 0;
    if (buttonEnabled != enabled)
        SendMessageW(ToolBar1, TB_ENABLEBUTTON, command, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void TfrmMain::refreshCommandStates()
{
    // Undo follows the pane; Cut, Copy and Delete need a selection, Paste text on the clipboard.
    const bool canUndo = mTxt->canUndoStep();
    const auto [start, end] = mTxt->selection();
    const bool selection = start != end;
    const bool clipboardText = IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
    setCommandEnabled(cmdUndo, canUndo);
    setCommandEnabled(cmdCut, selection);
    setCommandEnabled(cmdCopy, selection);
    setCommandEnabled(cmdDelete, selection);
    setCommandEnabled(cmdPaste, clipboardText);
}

// ---------------------------------------------------------------------------
// Dialogs.

namespace {

// The chosen path and the 1-based index of the filter selected with it.
std::optional<std::pair<std::wstring, DWORD>> runFileDialog(HWND owner, bool save, const std::wstring& folder = {},
                                                            const std::wstring& name = {})
{
    const std::wstring filter = fileDialogFilter(FILE_FILTER);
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
}
