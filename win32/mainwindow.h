// Vorlet — the main window of the Windows editor: the editing pane, toolbar,
// menus, edit commands, status bar, the file and font dialogs, the undo timer
// and the five crypto components used by every save and open.
// SPDX-License-Identifier: MIT
#pragma once

#include "win32/systemheaders.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/sha1.h"
#include "crypto/twofish.h"
#include "stx/securetextfile.h"

class TfrmAbout;
class TfrmGoTo;
class TfrmPwOpen;
class Tfrmpwsave;

namespace vorlet::editor {
class DocumentCommands;
class DocumentFiles;
} // namespace vorlet::editor

namespace vorlet::win32 {
class EditPane;
class FileProgress;
class FindReplace;
class MainWindowToolkit;
class PagePrinter;
} // namespace vorlet::win32

/**
 * The main window (frmMain). Its controls, components and event handlers keep
 * fixed names (mTxt, sbar, tbOpenFileClick, Print1, ...), the same in the Qt
 * and the Windows editor; the document commands behind New, Open, Save,
 * Save As and closing are the editor library's DocumentCommands, reaching
 * these windows through a MainWindowToolkit. Each message is handled inside a guard, so an
 * exception that a handler lets through is shown as the error report and
 * never crosses into the system's code.
 */
class TfrmMain final {
public:
    TfrmMain();
    ~TfrmMain();

    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    HWND handle() const { return m_window; }

    /** The windows created after this one at start-up: the About box and the two password prompts. */
    void setDialogs(TfrmAbout* about, TfrmPwOpen* pwOpen, Tfrmpwsave* pwSave);
    TfrmAbout* aboutBox() const { return m_about; }
    TfrmPwOpen* openPrompt() const { return m_pwOpen; }
    Tfrmpwsave* savePrompt() const { return m_pwSave; }

    /** Shows the window; the first showing starts Document1. */
    void show(int showCommand);
    /**
     * Opens the file at path (UTF-8) named on the command line, once the
     * window is shown and its messages run, into the Document1 it starts
     * with: after a wrong password or a file that cannot be read, Document1
     * stays, empty and unnamed.
     */
    void openWhenShown(const std::string& path);

    /** The open-file dialog: the chosen full path, or nothing when cancelled. */
    std::optional<std::wstring> runOpenDialog();
    /**
     * The save-file dialog, started in folder (the system's choice when
     * empty) with name in its name field: the chosen full path, with ".stx"
     * added to a name without an extension while the Secure Text File
     * filter is selected, or nothing when cancelled.
     */
    std::optional<std::wstring> runSaveDialog(const std::wstring& folder, const std::wstring& name);

    /** The pane's whole text (UTF-8, line breaks CR LF). */
    std::string paneText() const;
    /**
     * Empties the pane and its undo buffer, overwriting the text before it
     * is freed; the change handler runs only when it held text.
     */
    void clearPane();
    /**
     * Sets the pane's whole text (UTF-8, line breaks CR LF) as one change,
     * after clearing what it held as clearPane does: the change handler runs
     * once when text is not empty, and the undo buffer is emptied.
     */
    void setPaneText(std::string_view text);

    vorlet::editor::DocumentCommands& commands() { return *m_commands; }
    vorlet::win32::FileProgress& progress() { return *m_progress; }

    // Routines of the document.
    void UpdateCaption();
    void NewDocument();
    bool SaveDocument();
    bool LoadDocument();

    // Event handlers.
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void openDroppedFiles(HDROP drop);
    void mTxtChange();
    void tbNewFileClick();
    void tbOpenFileClick();
    void tbSaveFileClick();
    void SaveAs1Click();
    void Exit1Click();
    void Undo1Click();
    void SelectAll1Click();
    void TimeDate1Click();
    void SetFont1Click();
    void fdClose(bool confirmed);
    void About1Click();
    void tmrUndoTimer();
    void Find1Click();
    void FindNext1Click();
    void FindPrevious1Click();
    void Replace1Click();
    void GoTo1Click();
    void Delete1Click();
    void Print1Click();
    void PageSetup1Click();

    // Controls and components.
    std::unique_ptr<vorlet::win32::EditPane> mTxt;
    HWND sbar = nullptr;
    HWND PageScroller1 = nullptr;
    HWND ToolBar1 = nullptr;
    HMENU MainMenu1 = nullptr;
    HIMAGELIST ImageList1 = nullptr;
    // The cipher and hash components, in secret memory (locked, out of
    // core images, wiped when the window goes).
    vorlet::stx::Secret<vorlet::stx::CipherComponents> components;
    TDCP_blowfish& bf{components->bf};
    TDCP_sha1& sha{components->sha};
    TDCP_cast128& c1{components->c1};
    TDCP_twofish& tf{components->tf};
    TDCP_cast256& c2{components->c2};

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(int id, int code, HWND control);
    LRESULT onNotify(const NMHDR& header);

    void createPane();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createAccelerators();
    void applyDpi(int dpi);
    void loadImages();
    void setPaneFont(const LOGFONTW& font);
    void layout();
    void refreshCommandStates();
    void setCommandEnabled(WORD command, bool enabled, bool hasButton);
    void runCommand(WORD command);
    void drawMenuImage(const DRAWITEMSTRUCT& item);
    void fitToWorkArea();
    /** Moves the window off the place of another main window of the program. */
    void cascade();
    /** The status bar shows the caret's line and column while no note and no progress is shown. */
    void showCaretPosition();

    void goToLine(int line);

    HWND m_window = nullptr;
    HACCEL m_accelerators = nullptr;
    // The pane's font as the system gives it, at the window's DPI; empty
    // until the first is set.
    LOGFONTW m_paneLogFont{};
    // The font dialog's own font: "MS Sans Serif" at 8 points until Set Font
    // copies the pane's into it.
    LOGFONTW m_fdFont{};
    int m_dpi = 96;
    int m_imageSize = 18;
    // What the status bar shows of the caret's place; empty while a note or
    // the progress is shown.
    std::wstring m_caretNote;
    bool m_shown = false;
    // The pane's text is being set by the program, which runs the change
    // handler itself, once.
    bool m_settingText = false;
    std::exception_ptr m_createFailure;
    // The file named on the command line, until the window opens it.
    std::optional<std::string> m_fileToOpen;

    std::unique_ptr<vorlet::win32::FileProgress> m_progress;
    std::unique_ptr<vorlet::win32::MainWindowToolkit> m_toolkit;
    std::unique_ptr<vorlet::editor::DocumentFiles> m_files;
    std::unique_ptr<vorlet::editor::DocumentCommands> m_commands;

    // Find and Replace with their dialogs; Print and Page Setup with the page
    // kept between them.
    std::unique_ptr<vorlet::win32::FindReplace> m_findReplace;
    std::unique_ptr<vorlet::win32::PagePrinter> m_printer;
    std::unique_ptr<TfrmGoTo> m_goTo;

    TfrmAbout* m_about = nullptr;
    TfrmPwOpen* m_pwOpen = nullptr;
    Tfrmpwsave* m_pwSave = nullptr;
};
