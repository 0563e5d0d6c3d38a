// Vorlet — where the editor's dialogs and boxes appear, how they take the
// keyboard, and the labelled password rows of the two password prompts.
// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>

class QLabel;
class QLineEdit;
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

/** A label of plain text, named name. */
QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent);

/** An entry field named name that shows each character typed as "*". */
QLineEdit* makePasswordField(const QString& name, QWidget* parent);

/**
 * Puts an entry field at place, but with its top at top (lower, when what
 * stands above needs the room) and as tall as its text or its label needs,
 * and its label before it, level with it: at labelPlace's x, or further left
 * to end gap pixels short of the field.
 */
void placeFieldRow(QLineEdit& field, QLabel& label, const QRect& place, QPoint labelPlace, int top, int gap);

} // namespace vorlet::ui
