// Vorlet — the main window's commands, once for both editors: for each its
// menu item (caption, shortcut, image, place among the separators), its
// toolbar button and tooltip, and when it is enabled; the window's own texts
// and its geometry at 96 DPI. Each editor builds its menus, toolbar and keys
// by going through this table and dispatches a command by its id.
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vorlet::editor {

/** The main window's commands, in the order of their menu items. */
enum CommandId : uint16_t {
    cmdNew = 100,
    cmdOpen,
    cmdSave,
    cmdSaveAs,
    cmdPageSetup,
    cmdPrint,
    cmdExit,
    cmdUndo,
    cmdCut,
    cmdCopy,
    cmdPaste,
    cmdDelete,
    cmdSelectAll,
    cmdTimeDate,
    cmdFind,
    cmdFindNext,
    cmdFindPrevious,
    cmdReplace,
    cmdGoTo,
    cmdSetFont,
    cmdAbout,
};

/** The modifier keys of a shortcut, combined with |. */
enum KeyModifier : unsigned { modNone = 0, modCtrl = 1, modShift = 2, modAlt = 4 };

/**
 * A key without modifiers: an upper-case letter is its character ('A' to
 * 'Z'); the other keys that shortcuts use have the values below.
 */
enum Key : int { keyNone = 0, keyBackspace = 0x08, keyF3 = 0x103, keyF4 = 0x104, keyF5 = 0x105 };

/** A key with its modifiers; each editor translates it into its toolkit's keys. */
struct Shortcut {
    unsigned modifiers = modNone;
    int key = keyNone;

    explicit constexpr operator bool() const { return key != keyNone; }
    bool operator==(const Shortcut&) const = default;
};

/** How the menus show a shortcut: "Ctrl+N", "Shift+F3", "Alt+Backspace"; empty for none. */
std::string shortcutText(Shortcut shortcut);

/** The main window's three menus, left to right. */
enum class MenuId { File, Edit, Help };

struct MenuEntry {
    MenuId id;
    /** The menu's fixed name. */
    const char* name;
    /** Its caption, '&' before the access key. */
    const char* caption;
};

inline constexpr std::array<MenuEntry, 3> kMenus = {{
    {MenuId::File, "File1", "&File"},
    {MenuId::Edit, "Edit1", "&Edit"},
    {MenuId::Help, "Help1", "&Help"},
}};

/**
 * The images of the toolbar and the menus, in the order of the image lists
 * built from them (the SVG files resources/NAME.svg).
 */
inline constexpr std::array<const char*, 9> kImageNames = {"new",  "open",  "save", "print",   "cut",
                                                           "copy", "paste", "undo", "timedate"};

/** No image: the index a command without one has. */
inline constexpr int kNoImage = -1;

/** One command of the main window. */
struct CommandEntry {
    CommandId id;
    MenuId menu;
    /** The menu item's fixed name (New1, Cut1, ...). */
    const char* menuName;
    /** The menu item's caption, '&' before the access key. */
    const char* caption;
    /** The key shown beside the menu item and taken by the window; none when empty. */
    Shortcut shortcut;
    /**
     * The shortcut is the desktop's own key for closing a window: shown in
     * the menu, and taken by an editor only where the desktop does not
     * already close the window with it.
     */
    bool desktopKey;
    /**
     * Further keys for the command that the menu does not show: the edit
     * control's own undo keys, which a pane that does not take them itself
     * maps to the command.
     */
    std::array<Shortcut, 2> paneKeys;
    /** Index in kImageNames, or kNoImage. */
    int image;
    /** The name of the separator that comes before the menu item; nullptr for none. */
    const char* separatorBefore;
    /** The toolbar button's fixed name; nullptr when the command has no button. */
    const char* buttonName;
    /** The name of the toolbar separator that comes before the button; nullptr for none. */
    const char* buttonSeparatorBefore;
    /** The button's tooltip; empty for none. */
    const char* toolTip;
    /**
     * The edit action (Cut2, ...) that the menu item and the button both work
     * through, for the commands that act on the editing pane's clipboard;
     * nullptr for the others.
     */
    const char* editActionName;
};

/** Every command of the main window, in menu order (each menu's items in turn). */
std::span<const CommandEntry> commandTable();

/** The entry of command id; throws std::out_of_range for an id not in the table. */
const CommandEntry& commandEntry(CommandId id);

/** What the enabled state of the commands depends on, as the window finds it. */
struct EditState {
    /** The pane has a step that Undo would take. */
    bool canUndo = false;
    /** Some text is selected in the pane. */
    bool hasSelection = false;
    /** The clipboard holds text. */
    bool clipboardHasText = false;
};

/**
 * Whether command id is enabled: Undo when the pane can undo; Cut, Copy and
 * Delete with a selection; Paste with text on the clipboard; every other
 * command always.
 */
bool commandEnabled(CommandId id, const EditState& state);

/** The main window's own texts and its geometry at 96 DPI. */
namespace mainwindow {

/** The caption until the window is first shown, which names Document1. */
std::string initialCaption();

/** The outer frame's place and size on the screen. */
inline constexpr int kLeft = 196;
inline constexpr int kTop = 107;
inline constexpr int kWidth = 696;
inline constexpr int kHeight = 480;
/** The toolbar's and the menus' images, square. */
inline constexpr int kImageSize = 18;
/** The toolbar's height, its buttons' size and the width of its separators. */
inline constexpr int kToolBarHeight = 29;
inline constexpr int kButtonWidth = 25;
inline constexpr int kButtonHeight = 24;
inline constexpr int kButtonSeparatorWidth = 8;
/** The status bar's height. */
inline constexpr int kStatusBarHeight = 19;
/** The editing pane's font height in pixels until the user sets a font. */
inline constexpr int kPaneFontPixels = 12;
/** The size in points of the font the font dialog starts with. */
inline constexpr int kFontDialogPoints = 8;
/** How often the Undo command's state follows the pane, in milliseconds. */
inline constexpr int kUndoIntervalMs = 100;

/** The file dialogs' filters, in order: a name and its file pattern (empty: every file). */
struct FileFilter {
    const char* name;
    const char* pattern;
};
inline constexpr std::array<FileFilter, 2> kFileFilters = {{{"Secure Text File", "*.stx"}, {"All Files", ""}}};

} // namespace mainwindow

} // namespace vorlet::editor
