// Vorlet — tests of the main window's command table: what both editors build
// their menus, toolbar and keys from must leave no two items or keys in
// conflict, and the enabling rule and the shortcut texts must be right.
// SPDX-License-Identifier: MIT
#include <cctype>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "editor/commands.h"

using namespace vorlet::editor;

namespace {

// The access key of a caption: the character after a single '&', lower-cased.
char accessKey(const std::string& caption)
{
    const size_t amp = caption.find('&');
    if (amp == std::string::npos || amp + 1 >= caption.size())
        return '\0';
    return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[amp + 1])));
}

TEST(Commands, EveryCommandOnceAndMenusInOneRunEach)
{
    std::set<int> ids;
    std::set<std::string> names;
    for (const CommandEntry& entry : commandTable()) {
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.menuName;
        EXPECT_TRUE(names.insert(entry.menuName).second) << entry.menuName;
        for (const char* name :
             {entry.buttonName, entry.editActionName, entry.separatorBefore, entry.buttonSeparatorBefore})
            if (name) {
                EXPECT_TRUE(names.insert(name).second) << name;
            }
        EXPECT_EQ(&commandEntry(entry.id), &entry);
        EXPECT_TRUE(entry.image == kNoImage || (entry.image >= 0 && entry.image < int(kImageNames.size())))
            << entry.menuName;
        // A button shows its image; a tooltip belongs to a button.
        if (entry.buttonName) {
            EXPECT_NE(entry.image, kNoImage) << entry.menuName;
        } else {
            EXPECT_STREQ(entry.toolTip, "") << entry.menuName;
        }
    }
    // Every id of the enumeration, from the first to the last, is in the table.
    EXPECT_EQ(ids.size(), size_t(cmdAbout - cmdNew + 1));
    EXPECT_EQ(*ids.begin(), cmdNew);
    EXPECT_THROW(commandEntry(static_cast<CommandId>(cmdAbout + 1)), std::out_of_range);

    // The items of each menu follow one another, the menus in menu bar
    // order, and no menu starts with a separator.
    size_t menu = 0;
    MenuId previous = kMenus[0].id;
    bool first = true;
    for (const CommandEntry& entry : commandTable()) {
        if (!first && entry.menu != previous) {
            ++menu;
            ASSERT_LT(menu, kMenus.size());
            EXPECT_EQ(entry.menu, kMenus[menu].id) << entry.menuName;
        }
        if (first || entry.menu != previous) {
            EXPECT_EQ(entry.separatorBefore, nullptr) << entry.menuName;
        }
        previous = entry.menu;
        first = false;
    }
    EXPECT_EQ(menu, kMenus.size() - 1);
}

TEST(Commands, AccessKeysAreUniqueWithinEachMenu)
{
    std::set<char> barKeys;
    for (const MenuEntry& menu : kMenus) {
        EXPECT_TRUE(barKeys.insert(accessKey(menu.caption)).second) << menu.caption;
        std::set<char> keys;
        for (const CommandEntry& entry : commandTable()) {
            if (entry.menu != menu.id)
                continue;
            const char key = accessKey(entry.caption);
            EXPECT_NE(key, '\0') << entry.caption;
            EXPECT_TRUE(keys.insert(key).second) << menu.caption << ": " << entry.caption;
        }
    }
}

TEST(Commands, EveryKeyBelongsToOneCommand)
{
    std::map<std::string, std::string> owner;
    const auto claim = [&owner](Shortcut key, const char* command) {
        if (!key)
            return;
        const auto [at, fresh] = owner.emplace(shortcutText(key), command);
        EXPECT_TRUE(fresh) << shortcutText(key) << " of " << command << " is " << at->second << "'s";
    };
    for (const CommandEntry& entry : commandTable()) {
        claim(entry.shortcut, entry.menuName);
        for (Shortcut key : entry.paneKeys)
            claim(key, entry.menuName);
        // A desktop key is a shown shortcut.
        if (entry.desktopKey) {
            EXPECT_TRUE(entry.shortcut) << entry.menuName;
        }
    }
    // The keys the menus show, as both editors show them.
    EXPECT_EQ(owner.at("Ctrl+N"), "New1");
    EXPECT_EQ(owner.at("Shift+F3"), "FindPrevious1");
    EXPECT_EQ(owner.at("Alt+F4"), "Exit1");
    EXPECT_EQ(owner.at("Alt+Backspace"), "Undo1");
    EXPECT_EQ(owner.at("F5"), "TimeDate1");
}

TEST(Commands, ShortcutTexts)
{
    const struct {
        Shortcut key;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{modCtrl, 'S'}, "Ctrl+S"},
        {{modNone, keyF3}, "F3"},
        {{modShift, keyF3}, "Shift+F3"},
        {{modAlt, keyBackspace}, "Alt+Backspace"},
        {{modCtrl | modShift | modAlt, keyF5}, "Ctrl+Shift+Alt+F5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortcutText(c.key), c.text);
}

TEST(Commands, EnabledStateFollowsThePaneAndTheClipboard)
{
    const struct {
        CommandId id;
        EditState when;
        bool enabled;
    } cases[] = {
        {cmdUndo, {false, true, true}, false},
        {cmdUndo, {true, false, false}, true},
        {cmdCut, {true, false, true}, false},
        {cmdCopy, {false, true, false}, true},
        {cmdDelete, {true, false, true}, false},
        {cmdDelete, {false, true, false}, true},
        {cmdPaste, {true, true, false}, false},
        {cmdPaste, {false, false, true}, true},
        {cmdSave, {}, true},
        {cmdSelectAll, {}, true},
        {cmdTimeDate, {}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandEnabled(c.id, c.when), c.enabled) << commandEntry(c.id).menuName;
}

} // namespace
