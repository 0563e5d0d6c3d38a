// Vorlet — the modal message boxes of the editor: error, confirmation,
// information, and the top-level error report.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QString>

#include "editor/documenttoolkit.h"

class QWidget;

namespace vorlet::ui {

enum class BoxKind { Error, Confirmation, SaveQuestion, Information, ErrorReport };

/** What a confirmation box returned: Yes, No, or neither (closed by its title-bar button). */
using Answer = vorlet::editor::Answer;

/** Error box: the error caption and icon, one OK button (texts in editor/forms.h). */
void showError(QWidget* parent, const QString& text);

/** Confirmation box: the confirmation caption, question icon, Yes (default) and No; Escape answers No. */
Answer confirm(QWidget* parent, const QString& text);

/**
 * The question asked before text would be lost: the confirmation caption,
 * question icon, Yes (default), No and Cancel; Escape, the title-bar button
 * and Alt+F4 answer Cancel.
 */
Answer askToSave(QWidget* parent, const QString& text);

/** Information box: the information caption and icon, one OK button. */
void showInformation(QWidget* parent, const QString& text);

/**
 * The top-level error report for a failure no handler caught: captioned with
 * the application's title, error icon, OK, and the text with a full stop
 * appended when it does not end in one.
 */
void showErrorReport(const QString& text);

/**
 * Test hook: while set, no box is shown; each box calls the observer with
 * its kind, caption and the text as it would be shown, and a question
 * returns the observer's answer. Pass an empty function to show boxes again.
 */
using BoxObserver = std::function<Answer(BoxKind kind, const QString& caption, const QString& text)>;
void setBoxObserver(BoxObserver observer);

} // namespace vorlet::ui
