// Vorlet — the modal message boxes of the Windows editor: error,
// confirmation, information, and the top-level error report.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "editor/documenttoolkit.h"

namespace vorlet::win32 {

using vorlet::editor::Answer;

/** The application's title: it captions the error report and ends the main window's caption. */
inline constexpr wchar_t kApplicationTitle[] = L"Vorlet";

/** Error box: the error caption and icon, one OK button, centred on the screen (texts in editor/forms.h). */
void showError(HWND owner, std::wstring_view text);

/**
 * Confirmation box: the confirmation caption, question icon, Yes (the
 * default) and No; Escape answers No, and closing it by its title-bar button (or
 * Alt+F4) answers neither.
 */
Answer confirm(HWND owner, std::wstring_view text);

/**
 * The question asked before text would be lost: the confirmation caption,
 * question icon, Yes (the default), No and Cancel; Escape, the title-bar
 * button and Alt+F4 answer Cancel.
 */
Answer askToSave(HWND owner, std::wstring_view text);

/** Information box: the information caption and icon, one OK button. */
void showInformation(HWND owner, std::wstring_view text);

/**
 * The top-level error report for a failure that no handler caught: captioned
 * with the application's title, error icon, OK, and the text with a full
 * stop appended when it does not end in one. The program goes on.
 */
void showErrorReport(std::wstring_view text) noexcept;

/**
 * Shows the report for the exception being handled; for the catch (...) of
 * a window procedure, so no exception crosses into the system's code.
 */
void reportCurrentException() noexcept;

/**
 * Runs body, reporting whatever escapes it; result when it does. For every
 * window procedure and dialog procedure.
 */
template <class Body, class Result>
Result guarded(Body&& body, Result result) noexcept
{
    try {
        return body();
    } catch (...) {
        reportCurrentException();
        return result;
    }
}

} // namespace vorlet::win32
