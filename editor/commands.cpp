// Vorlet — the main window's commands.
// SPDX-License-Identifier: MIT
#include "editor/commands.h"

#include <stdexcept>

#include "editor/productinfo.h"

namespace vorlet::editor {

namespace {

// Builds a Ctrl chord from a letter. shortcutText prints the key as the character itself, so the
// letter is given in the case it should appear in menus.
constexpr Shortcut ctrl(char letter)
{
    return {modCtrl, letter};
}

// A value-initialised pair of shortcuts for rows that have no keys beyond their main shortcut.
constexpr std::array<Shortcut, 2> NO_KEYS{};

// The images by name, as indices of kImageNames.
enum Image : int { imgNew, imgOpen, imgSave, imgPrint, imgCut, imgCopy, imgPaste, imgUndo, imgTimeDate };

// One row per command, read by commandTable and commandEntry. The image column indexes kImageNames
// through the Image enum, with kNoImage for none. An "N…" name in a separator column puts a
// separator before the menu item or the button. Only Cut, Copy and Paste name an edit action.
// Exit's true flag and Undo's extra keys (Ctrl+Z, Alt+Backspace) take the place of a shortcut for
// those commands. commandEntry returns the first row whose id matches, so each id should appear
// once.
constexpr CommandEntry COMMANDS[] = {
    // clang-format off
    // id               menu            item           caption            shortcut              desktop extra keys                                     image        separator before  button       separator before  tooltip      edit action
    {cmdNew,          MenuId::File, "New1",          "&New",            ctrl('N'),               false, NO_KEYS,                                           imgNew,      nullptr, "tbNewFile",  nullptr,          "New File",   nullptr},
    {cmdOpen,         MenuId::File, "Open1",         "&Open...",        ctrl('O'),               false, NO_KEYS,                                           imgOpen,     nullptr, "tbOpenFile", nullptr,          "Open File",  nullptr},
    // Ctrl+S saves, as in every editor: a key that silently did nothing would invite lost work.
    {cmdSave,         MenuId::File, "Save1",         "&Save",           ctrl('S'),               false, NO_KEYS,                                           imgSave,     nullptr, "tbSaveFile", nullptr,          "Save File",  nullptr},
    {cmdSaveAs,       MenuId::File, "SaveAs1",       "Save &As...",     {},                      false, NO_KEYS,                                           kNoImage,    nullptr, nullptr,      nullptr,          "",           nullptr},
    {cmdPageSetup,    MenuId::File, "PageSetup1",    "Page Se&tup...",  {},                      false, NO_KEYS,                                           kNoImage,    "N1",    nullptr,      nullptr,          "",           nullptr},
    {cmdPrint,        MenuId::File, "Print1",        "&Print",          ctrl('P'),               false, NO_KEYS,                                           imgPrint,    nullptr, "tbPrint",    nullptr,          "Print File", nullptr},
    {cmdExit,         MenuId::File, "Exit1",         "E&xit",           {modAlt, keyF4},         true,  NO_KEYS,                                           kNoImage,    "N2",    nullptr,      nullptr,          "",           nullptr},
    // Ctrl+Z and Alt+Backspace are the pane's one undo step, as in an edit control.
    {cmdUndo,         MenuId::Edit, "Undo1",         "&Undo",           {},                      false, {{ctrl('Z'), {modAlt, keyBackspace}}},             imgUndo,     nullptr, "tbUndo",     "ToolButton6",    "",           nullptr},
    // Cut, Copy and Paste: the menu items and the buttons work through the edit actions.
    {cmdCut,          MenuId::Edit, "Cut1",          "Cu&t",            ctrl('X'),               false, NO_KEYS,                                           imgCut,      "N3",    "tbCut",      nullptr,          "Cut",        "Cut2"},
    {cmdCopy,         MenuId::Edit, "Copy1",         "&Copy",           ctrl('C'),               false, NO_KEYS,                                           imgCopy,     nullptr, "tbCopy",     nullptr,          "Copy",       "Copy2"},
    {cmdPaste,        MenuId::Edit, "Paste1",        "&Paste",          ctrl('V'),               false, NO_KEYS,                                           imgPaste,    nullptr, "tbPaste",    nullptr,          "Paste",      "Paste2"},
    {cmdDelete,       MenuId::Edit, "Delete1",       "De&lete",         {},                      false, NO_KEYS,                                           kNoImage,    nullptr, nullptr,      nullptr,          "",           nullptr},
    {cmdSelectAll,    MenuId::Edit, "SelectAll1",    "Select &All",     ctrl('A'),               false, NO_KEYS,                                           kNoImage,    "N4",    nullptr,      nullptr,          "",           nullptr},
    {cmdTimeDate,     MenuId::Edit, "TimeDate1",     "Time/&Date",      {modNone, keyF5},        false, NO_KEYS,                                           imgTimeDate, nullptr, "tbTimeDate", "ToolButton1",    "",           nullptr},
    {cmdFind,         MenuId::Edit, "Find1",         "F&ind...",        ctrl('F'),               false, NO_KEYS,                                           kNoImage,    "N6",    nullptr,      nullptr,          "",           nullptr},
    {cmdFindNext,     MenuId::Edit, "FindNext1",     "Find &Next",      {modNone, keyF3},        false, NO_KEYS,                                           kNoImage,    nullptr, nullptr,      nullptr,          "",           nullptr},
    {cmdFindPrevious, MenuId::Edit, "FindPrevious1", "Find Pre&vious",  {modShift, keyF3},       false, NO_KEYS,                                           kNoImage,    nullptr, nullptr,      nullptr,          "",           nullptr},
    {cmdReplace,      MenuId::Edit, "Replace1",      "&Replace...",     ctrl('H'),               false, NO_KEYS,                                           kNoImage,    nullptr, nullptr,      nullptr,          "",           nullptr},
    {cmdGoTo,         MenuId::Edit, "GoTo1",         "&Go To...",       ctrl('G'),               false, NO_KEYS,                                           kNoImage,    nullptr, nullptr,      nullptr,          "",           nullptr},
    {cmdSetFont,      MenuId::Edit, "SetFont1",      "Set &Font",       {},                      false, NO_KEYS,                                           kNoImage,    "N5",    nullptr,      nullptr,          "",           nullptr},
    {cmdAbout,        MenuId::Help, "About1",        "&About...",       {},                      false, NO_KEYS,                                           kNoImage,    nullptr, nullptr,      nullptr,          "",           nullptr},
    // clang-format on
};

} // namespace

// An empty shortcut gives an empty string. Modifiers are always written in the order Ctrl, Shift,
// Alt, so ctrl('N') gives "Ctrl+N" and {modShift, keyF3} gives "Shift+" followed by the F-key
// text.
std::string shortcutText(Shortcut shortcut)
{
    if (!shortcut)
        return {};
    std::string text;
    if (shortcut.modifiers & modCtrl)
        text += "Ctrl+";
    if (shortcut.modifiers & modShift)
        text += "Shift+";
    if (shortcut.modifiers & modAlt)
        text += "Alt+";
    switch (shortcut.key) {
    case keyBackspace:
        return text + "Backspace";
    case keyF3:
    case keyF4:
    case keyF5:
        // The function-key number is the key code minus 0x100, so these codes must sit at 0x100
        // plus their F-number for the text to be right.
        return text + "F" + std::to_string(shortcut.key - 0x100);
    default:
        // Any other key is written as a single character, so only codes below 256 print sensibly
        // here.
        return text + static_cast<char>(shortcut.key);
    }
}

// A view over the static table: it stays valid for the whole run and keeps the table's order.
std::span<const CommandEntry> commandTable()
{
    return COMMANDS;
}

// A linear search over about twenty rows. An id with no row throws std::out_of_range rather than
// returning a default entry.
const CommandEntry& commandEntry(CommandId id)
{
    for (const CommandEntry& entry : COMMANDS)
        if (entry.id == id)
            return entry;
    throw std::out_of_range("No such command");
}

// Only Undo, Cut, Copy, Delete and Paste depend on the edit state. Every other command, Save and
// Find Next included, is always enabled.
bool commandEnabled(CommandId id, const EditState& state)
{
    // Delete shares Cut's and Copy's rule: it needs a selection, even though it never touches the
    // clipboard.
    switch (id) {
    case cmdUndo:
        return state.canUndo;
    case cmdCut:
    case cmdCopy:
    case cmdDelete:
        return state.hasSelection;
    case cmdPaste:
        return state.clipboardHasText;
    default:
        return true;
    }
}

namespace mainwindow {

// The caption before any file is opened or saved: "Untitled - " followed by the product name.
std::string initialCaption()
{
    return std::string("Untitled - ") + product::kName;
}

} // namespace mainwindow

} // namespace vorlet::editor
