// Vorlet — what the About box and the two password prompts share: a dialog
// created once and hidden between uses, shown modally by a loop that keeps
// its owner disabled, laid out in 96-DPI pixels scaled to the monitor, in
// "MS Sans Serif" 8 pt, with text measured so that none is clipped.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/forms.h"

namespace vorlet::win32 {

/** A modal dialog window of the editor; subclasses add the controls and handlers. */
class DialogWindow {
public:
    virtual ~DialogWindow();

    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    HWND handle() const { return m_window; }

    /**
     * Shows the window modally over its owner and returns when it has
     * closed (endModal), hidden again.
     */
    void showModal();
    bool isShownModally() const { return m_modal; }

    /** The DPI the window is laid out for. */
    int dpi() const { return m_dpi; }

protected:
    /** A window with the given frame style, owned by owner; create() makes it. */
    DialogWindow(HWND owner, DWORD style, std::string_view caption);

    /**
     * Creates the hidden window and its controls. Called by the subclass's
     * constructor, once its own handlers are in place.
     */
    void create();

    /** Makes the controls (once, from the first WM_INITDIALOG). */
    virtual void createControls() = 0;
    /** Places the controls for dpi() and sets the window's size (and place). */
    virtual void placeControls() = 0;
    /** Just before the window appears: its place and state. */
    virtual void aboutToShow() { }
    /** The control that has the keyboard when the window appears. */
    virtual HWND firstFocus() const = 0;
    /** WM_COMMAND from a control or the dialog manager (IDOK for Enter, IDCANCEL for Escape). */
    virtual void onCommand(int id, int code, HWND control) = 0;
    /** A request to close the window by its frame (close button, Alt+F4, the system menu). */
    virtual void onCloseRequest() = 0;

    /** Ends the modal showing: the window hides and showModal returns. */
    void endModal();

    /** A child control with the dialog font. */
    HWND addControl(const wchar_t* windowClass, std::wstring_view text, DWORD style, int id, DWORD exStyle = 0);
    /**
     * The form's control named name, as a child control of windowClass with
     * the dialog font and the form's text; placeForm places it.
     */
    HWND addFormControl(const vorlet::editor::forms::Form& form, std::string_view name, const wchar_t* windowClass,
                        DWORD style, int id, DWORD exStyle = 0);
    /**
     * Places the controls made by addFormControl where the form puts them
     * over the sizes their texts need in the dialog font, scaled to dpi(),
     * and returns the placement, whose client area the caller sets.
     */
    vorlet::editor::forms::Placement placeForm(const vorlet::editor::forms::Form& form);

    /** Scales 96-DPI pixels to the window's DPI. */
    int px(int pixels) const;

    /** The size text needs on one line in the dialog font. */
    SIZE textExtent(std::wstring_view text) const;
    /** The height text needs when wrapped at width pixels (of the window's DPI). */
    int wrappedHeight(std::wstring_view text, int width) const;

    /** Sets the client area's size in pixels of the window's DPI, frame added. */
    void setClientSize(int width, int height);
    /** Puts the window's frame at a screen position given in 96-DPI pixels. */
    void moveFrameTo(int left, int top);
    /** Puts the window's frame in the middle of its monitor's work area. */
    void centreOnScreen();

    /** Places a control at a rectangle in pixels of the window's DPI. */
    static void place(HWND control, int left, int top, int width, int height);

    /**
     * Adds the note that Caps Lock is on, shown while the window has the
     * keyboard and Caps Lock is on: looked at when the window gains the
     * keyboard and at every key pressed or released in it. Hidden, its text
     * empty, otherwise; placeControls runs again when it comes or goes.
     */
    void addCapsLockNote();
    /**
     * Places the Caps Lock note, while it is shown, on a line of its own at
     * left, gap below bottom (pixels of the window's DPI); returns the
     * height the window grows by for it, 0 while it is hidden.
     */
    int placeCapsLockNote(int left, int bottom, int gap);

private:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void applyDpi(int dpi);
    void refreshCapsLockNote(bool active);

    std::exception_ptr m_createFailure;
    HWND m_owner = nullptr;
    DWORD m_style = 0;
    std::wstring m_caption;
    std::vector<std::pair<std::string, HWND>> m_formControls;
    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    int m_dpi = 96;
    bool m_modal = false;
    HWND m_capsLockNote = nullptr;
    bool m_capsLockShown = false;
};

} // namespace vorlet::win32
