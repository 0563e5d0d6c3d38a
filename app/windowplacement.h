// Vorlet — where the editor's dialogs and boxes appear, how they take the
// keyboard, and their controls made and placed from the forms' descriptions.
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include <QPoint>
#include <QRect>

#include "editor/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QString;
class QWidget;

namespace vorlet::ui {

/**
 * For a window's showEvent, after its base class's: unless the window system
 * reports the show, the window takes the keyboard, even on a display with no
 * window manager to hand it over.
 */
void activateOnShow(QWidget& window, const QShowEvent& event);

/**
 * As activateOnShow, and the window's frame is moved to the middle of the
 * screen (its parent's, else its own) rather than over its parent. The size
 * of the window is known by then, and it reaches the screen only after that,
 * so no one sees it elsewhere.
 */
void activateAndCentreOnShow(QWidget& window, const QShowEvent& event);

/**
 * The frame moved, and shrunk where it is larger, so that it lies wholly
 * within available.
 */
QRect fittedFrame(const QRect& frame, const QRect& available);

/**
 * Fits a top-level window, frame included, into the available area of its
 * screen (without the task bars), at whatever scale the screen has.
 */
void fitToScreen(QWidget& window);

/** The text of the form's control named name. */
QString formText(const vorlet::editor::forms::Form& form, std::string_view name);

/**
 * A label of plain text named as the form's control name, with its text;
 * wrapped where the form wraps it, and, unless it stands beside a field, at
 * the top left of its place.
 */
QLabel* makeLabel(const vorlet::editor::forms::Form& form, std::string_view name, QWidget* parent);

/** A push button named as the form's control name, with its text. */
QPushButton* makeButton(const vorlet::editor::forms::Form& form, std::string_view name, QWidget* parent);

/**
 * An entry field named as the form's control name, holding its text, that
 * shows each character typed as "*".
 */
QLineEdit* makePasswordField(const vorlet::editor::forms::Form& form, std::string_view name, QWidget* parent);

/**
 * Places the window's own controls, each found by its form's name, where
 * the form puts them over their size hints (a wrapped label: its height at
 * its width); returns the placement, whose client area the window takes.
 */
vorlet::editor::forms::Placement placeForm(QWidget& window, const vorlet::editor::forms::Form& form);

} // namespace vorlet::ui
