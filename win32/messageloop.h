// Vorlet — the editor's message loops: the main loop, the loops of modal
// windows, and the processing of pending messages during a long save or
// open, all handing each message to the same routing.
// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

namespace vorlet::win32 {

/**
 * The main window and its keyboard accelerators. While a modal window is up,
 * its dialog keys (Tab, Enter, Escape) come first and the accelerators of the
 * disabled main window stay off.
 */
void setMainWindow(HWND window, HACCEL accelerators);

/** A modal window takes the dialog keys from now until popModalWindow. */
void pushModalWindow(HWND window);
void popModalWindow(HWND window);

/**
 * A modeless window (the find or replace dialog) whose dialog keys come first
 * for the messages to it and its controls; nullptr when none is open.
 */
void setModelessWindow(HWND window);

/** Translates and dispatches one message as the current loop should. */
void routeMessage(MSG& message);

/** The program's event loop; returns the exit code of WM_QUIT. */
int runMessageLoop();

/**
 * Processes the messages waiting now, then returns. A WM_QUIT among them is
 * put back for the loop that owns it; true when one was seen. With
 * holdKeyboard, keyboard messages stay in the queue for later (while a file
 * is read into the pane, what is typed waits for it instead of being
 * refused by the read-only pane).
 */
bool processPendingMessages(bool holdKeyboard = false);

} // namespace vorlet::win32
