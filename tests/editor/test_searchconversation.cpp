// Vorlet — tests of the search as the user meets it, over a scripted engine:
// what opens the dialog and with what, the notes and the beep, Replace and
// Replace All, and the dialog's choices kept between requests.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/searchconversation.h"

using namespace vorlet::editor;

namespace {

// The notes shown after a search goes round the text's end or its beginning; the cases below
// compare the engine's recorded notes with them word for word.
const std::string WRAPPED_TO_START = "Passed the end of the document; continued from the beginning.";
const std::string WRAPPED_TO_END = "Passed the beginning of the document; continued from the end.";

// The text is a string and the dialog a query; the search is the shared one,
// with ASCII rules. Every dialog shown, note and beep is recorded.
class ScriptedEngine final : public SearchEngine {
public:
    // The document as a plain string; selectionStart and selectionEnd are offsets into it, start
    // not after end, and an empty range is a caret.
    std::string text;
    size_t selectionStart = 0;
    size_t selectionEnd = 0;
    bool readOnly = false;
    // What query() hands the conversation; tests set it directly, and showDialog overwrites its
    // what with a non-empty seed.
    SearchQuery dialog;

    struct Shown {
        bool replace;
        std::string seed;
    };
    // One entry per showDialog call, in order, so a test can count the dialogs opened and check
    // the kind and seed of each.
    std::vector<Shown> dialogsShown;
    std::vector<std::string> notes;
    int beeps = 0;
    // Every TextSearch passed to find, so a test can check a search's direction, or that no search
    // happened at all.
    std::vector<TextSearch<char>> searches;

    // substr takes a length, hence end minus start; a start past the text's end makes substr throw
    // std::out_of_range.
    std::string selected() const { return text.substr(selectionStart, selectionEnd - selectionStart); }
    void select(size_t start, size_t end)
    {
        selectionStart = start;
        selectionEnd = end;
    }

    std::string selectedText() const override { return selected(); }
    // An empty seed leaves dialog.what as it was, so a query set by the test survives a dialog
    // opened with nothing usable selected.
    void showDialog(bool replace, const std::string& seed) override
    {
        dialogsShown.push_back({replace, seed});
        if (!seed.empty())
            dialog.what = seed;
    }
    SearchQuery query() const override { return dialog; }
    bool isReadOnly() const override { return readOnly; }
    // Searches from the current selection with the shared findInText, then selects the match; when
    // nothing is found the selection stays where it was, which the "nowhere" cases check.
    SearchOutcome find(const TextSearch<char>& search) override
    {
        searches.push_back(search);
        const auto found = findInText<char>(text, selectionStart, selectionEnd, search, rules());
        if (!found)
            return SearchOutcome::NotFound;
        select(found->start, found->start + found->length);
        return found->wrapped ? SearchOutcome::FoundWrapped : SearchOutcome::Found;
    }
    // Runs the search on the selected text alone, from a caret at its start; the selection counts
    // only when the match begins at 0 and covers all of it. For "alpha" without Match Case a
    // selected "Alpha" passes and a selected "beta" does not.
    bool selectionIsOccurrence(const TextSearch<char>& search) const override
    {
        const std::string selection = selected();
        const auto found = findInText<char>(selection, 0, 0, search, rules());
        return found && found->start == 0 && found->length == selection.size();
    }
    // Leaves a caret just after the inserted text, so the next search starts there: replacing
    // "alpha" at 0 to 5 with "omega" puts the caret at 5, and the next find reaches "Alpha" at 11.
    void replaceSelection(const std::string& replacement) override
    {
        text.replace(selectionStart, selectionEnd - selectionStart, replacement);
        select(selectionStart + replacement.size(), selectionStart + replacement.size());
    }
    // Works on the whole text whatever the selection and leaves the selection offsets as they
    // were; the count returned is what the conversation reports.
    size_t replaceAll(const TextSearch<char>& search, const std::string& replacement) override
    {
        auto replaced = replaceAllInText<char>(text, search, replacement, rules());
        text = replaced.text;
        return replaced.count;
    }
    void showNote(const std::string& note) override { notes.push_back(note); }
    void beep() override { ++beeps; }

private:
    // Folds only ASCII capitals, and counts ASCII letters and '_' as word characters; digits are
    // not word characters here.
    static CharacterRules<char> rules()
    {
        return {[](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; },
                [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }};
    }
};

// "alpha" at 0, "Alpha" at 11, "alpha"bet at 23, "alpha" at 32 (of 37).
const std::string TEXT = "alpha beta Alpha\r\nbeta alphabet alpha";

// engine is declared before conversation, so it is built first and exists when conversation is
// constructed from it; SetUp puts the sample text back before each test.
class SearchConversationTest : public testing::Test {
protected:
    ScriptedEngine engine;
    SearchConversation conversation{engine};

    void SetUp() override { engine.text = TEXT; }
};

TEST_F(SearchConversationTest, NothingToLookForOpensFindSeededByAOneLineSelection)
{
    enum Command { Find, Replace, FindNext, FindPrevious };
    struct Case {
        const char* name;
        Command command;
        size_t start, end;
        bool replaceDialog;
        std::string seed;
    };
    // Offsets index TEXT: 6 to 10 is "beta", 11 to 16 "Alpha", 6 to 22 crosses the "\r\n" at 16
    // and 17, and 3 to 3 is a caret; only a selection within one line seeds the dialog.
    const Case cases[] = {
        {"Find with a word selected", Find, 6, 10, false, "beta"},
        {"Replace with a word selected", Replace, 6, 10, true, "beta"},
        {"Find Next with nothing to find", FindNext, 11, 16, false, "Alpha"},
        {"Find Previous with nothing to find", FindPrevious, 0, 5, false, "alpha"},
        {"a selection over two lines", Find, 6, 22, false, ""},
        {"a selection of a line break alone", Replace, 16, 18, true, ""},
        {"no selection", FindNext, 3, 3, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the query matters: showDialog stored the previous case's seed in it, and with
        // something to look for, Find Next or Find Previous would search instead of opening the
        // dialog.
        engine.dialog = {};
        engine.dialogsShown.clear();
        engine.select(c.start, c.end);
        switch (c.command) {
        case Find:
            conversation.find();
            break;
        case Replace:
            conversation.replace();
            break;
        case FindNext:
            conversation.findNext();
            break;
        case FindPrevious:
            conversation.findPrevious();
            break;
        }
        // dialogsShown is cleared for each case, so exactly one dialog per command; searches and
        // notes are not cleared, so the checks below cover every case so far.
        ASSERT_EQ(engine.dialogsShown.size(), 1U);
        EXPECT_EQ(engine.dialogsShown[0].replace, c.replaceDialog);
        EXPECT_EQ(engine.dialogsShown[0].seed, c.seed);
        // Opening the dialog searches nothing and says nothing.
        EXPECT_TRUE(engine.searches.empty());
        EXPECT_TRUE(engine.notes.empty());
    }
}

TEST_F(SearchConversationTest, FindNextAndPreviousSelectAndSayWhenTheyWrapOrFindNothing)
{
    struct Case {
        const char* name;
        std::string what;
        bool matchCase, previous;
        size_t start, end;
        size_t foundStart, foundEnd;
        std::string note;
        int beeps;
    };
    // Traced on TEXT: without Match Case the next "alpha" after 0 to 5 is "Alpha" at 11, with it
    // "alphabet" at 23; from the last "alpha" at 32 the search goes round to 0, and backward from
    // 0 it goes round to 32.
    const Case cases[] = {
        {"next", "alpha", false, false, 0, 5, 11, 16, "", 0},
        {"next, match case", "alpha", true, false, 0, 5, 23, 28, "", 0},
        {"next wraps to the start", "alpha", false, false, 32, 37, 0, 5, WRAPPED_TO_START, 0},
        {"previous", "alpha", false, true, 32, 37, 23, 28, "", 0},
        {"previous wraps to the end", "alpha", false, true, 0, 5, 32, 37, WRAPPED_TO_END, 0},
        {"nowhere: the selection stays", "gamma", false, false, 6, 8, 6, 8, "Cannot find \"gamma\"", 1},
        {"nowhere in this case", "ALPHA", true, true, 3, 3, 3, 3, "Cannot find \"ALPHA\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.notes.clear();
        engine.beeps = 0;
        engine.dialog = {c.what, "", c.matchCase, false};
        engine.select(c.start, c.end);
        if (c.previous)
            conversation.findPrevious();
        else
            conversation.findNext();
        EXPECT_EQ(engine.selectionStart, c.foundStart);
        EXPECT_EQ(engine.selectionEnd, c.foundEnd);
        // A plain find clears an earlier note.
        EXPECT_EQ(engine.notes, std::vector<std::string>{c.note});
        // The beep comes only with Cannot find; a search that goes round says so in the note
        // without one.
        EXPECT_EQ(engine.beeps, c.beeps);
        EXPECT_TRUE(engine.dialogsShown.empty());
    }
}

TEST_F(SearchConversationTest, TheDialogsRequestsSearchWithTheirOwnDirection)
{
    // Starting from "Alpha" at 11 to 16, a search up lands on the "alpha" at 0, and a search down
    // on the next match after wherever the selection then is.
    engine.dialog = {"alpha", "", false, false};
    engine.select(11, 16);
    // The find dialog set to Up searches up and keeps the direction, with
    // its other choices.
    conversation.dialogRequest(DialogRequest::FindNext, true, false, true);
    EXPECT_EQ(engine.selectionStart, 0U);
    EXPECT_TRUE(engine.searches.back().backward);
    // choices() keeps what the request carried, Up and Match Case on, although the query itself
    // has Match Case off.
    EXPECT_TRUE(conversation.choices().up);
    EXPECT_TRUE(conversation.choices().matchCase);
    EXPECT_FALSE(conversation.choices().wholeWord);
    // The replace dialog has no direction: it searches down, and the find
    // dialog will show Up again.
    conversation.dialogRequest(DialogRequest::FindNext, false, true, std::nullopt);
    // From 0 to 5, a search down with Whole Word finds "Alpha" at 11 again.
    EXPECT_EQ(engine.selectionStart, 11U);
    EXPECT_FALSE(engine.searches.back().backward);
    // No direction in the request leaves the kept Up as it was.
    EXPECT_TRUE(conversation.choices().up);
    EXPECT_FALSE(conversation.choices().matchCase);
    EXPECT_TRUE(conversation.choices().wholeWord);
    // Down chosen again.
    conversation.dialogRequest(DialogRequest::FindNext, false, false, false);
    EXPECT_FALSE(engine.searches.back().backward);
    EXPECT_FALSE(conversation.choices().up);
    // Nothing to look for: the dialog's request says so instead of opening Find.
    engine.dialog.what.clear();
    // Counting the searches before and after shows that an empty text to look for reaches no find
    // call; the beep is the first in this test, as every earlier request found something.
    const size_t searched = engine.searches.size();
    conversation.dialogRequest(DialogRequest::FindNext, false, false, false);
    EXPECT_EQ(engine.searches.size(), searched);
    EXPECT_EQ(engine.notes.back(), "Cannot find \"\"");
    EXPECT_EQ(engine.beeps, 1);
    EXPECT_TRUE(engine.dialogsShown.empty());
}

TEST(SearchChoices, DownUntilTheUserChoosesUp)
{
    ScriptedEngine engine;
    SearchConversation conversation{engine};
    // A new conversation starts with every choice off.
    EXPECT_FALSE(conversation.choices().up);
    EXPECT_FALSE(conversation.choices().matchCase);
    EXPECT_FALSE(conversation.choices().wholeWord);
    // Opening and leaving the dialogs changes nothing kept.
    conversation.find();
    conversation.replace();
    EXPECT_FALSE(conversation.choices().up);
}

TEST_F(SearchConversationTest, ReplaceReplacesOnlyAnOccurrenceThenFinds)
{
    // A query with "omega" as the replacement, and each request below asks for Whole Word, so
    // "alphabet" at 23 is passed over throughout.
    engine.dialog = {"alpha", "omega", false, true};
    engine.select(0, 0);
    // Nothing selected: the first request only finds.
    conversation.dialogRequest(DialogRequest::Replace, false, true, std::nullopt);
    EXPECT_EQ(engine.text, TEXT);
    EXPECT_EQ(engine.selected(), "alpha");
    // Now "alpha" at 0 to 5 is selected and is an occurrence: it becomes "omega", the caret sits
    // at 5, and the search after it selects "Alpha" at 11.
    conversation.dialogRequest(DialogRequest::Replace, false, true, std::nullopt);
    EXPECT_EQ(engine.text, "omega beta Alpha\r\nbeta alphabet alpha");
    EXPECT_EQ(engine.selected(), "Alpha");
    // A selection that is not an occurrence stays; the next one is found.
    engine.select(6, 10);
    // "beta" at 6 to 10 is not an occurrence, so the text stays and the search moves on from there
    // to 11.
    conversation.dialogRequest(DialogRequest::Replace, false, true, std::nullopt);
    EXPECT_EQ(engine.text, "omega beta Alpha\r\nbeta alphabet alpha");
    EXPECT_EQ(engine.selectionStart, 11U);
    // The first of these replaces "Alpha" at 11 and selects "alpha" at 32; the second replaces
    // that one and finds no whole-word "alpha" left.
    conversation.dialogRequest(DialogRequest::Replace, false, true, std::nullopt);
    conversation.dialogRequest(DialogRequest::Replace, false, true, std::nullopt);
    EXPECT_EQ(engine.text, "omega beta omega\r\nbeta alphabet omega");
    // Nothing left: the note says so.
    EXPECT_EQ(engine.notes.back(), "Cannot find \"alpha\"");
    // One beep in the whole test: only the last search found nothing.
    EXPECT_EQ(engine.beeps, 1);
    // Replace searches down, whatever direction is kept.
    for (const TextSearch<char>& search : engine.searches)
        EXPECT_FALSE(search.backward);
}

TEST_F(SearchConversationTest, ReplaceAllSaysHowMany)
{
    struct Case {
        const char* name;
        std::string what, replacement;
        std::string text;
        std::string note;
        int beeps;
    };
    // The count is of matches in the original text: "<alpha>" contains the text looked for, yet is
    // not matched again; one replacement takes the singular "occurrence".
    const Case cases[] = {
        {"several, the replacement not searched again", "alpha", "<alpha>",
         "<alpha> beta <alpha>\r\nbeta <alpha>bet <alpha>", "Replaced 4 occurrences.", 0},
        {"one", "Alpha", "A", "alpha beta A\r\nbeta alphabet alpha", "Replaced 1 occurrence.", 0},
        {"none", "gamma", "delta", TEXT, "Cannot find \"gamma\"", 1},
        {"nothing to look for", "", "delta", TEXT, "Cannot find \"\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each case, since the previous Replace All changed the text.
        engine.text = TEXT;
        engine.notes.clear();
        engine.beeps = 0;
        // Match Case is on only for "Alpha", which then matches just the capitalised word at 11;
        // the same flag goes into both the query and the request.
        const bool matchCase = c.what == "Alpha";
        engine.dialog = {c.what, c.replacement, matchCase, false};
        conversation.dialogRequest(DialogRequest::ReplaceAll, matchCase, false, std::nullopt);
        EXPECT_EQ(engine.text, c.text);
        EXPECT_EQ(engine.notes, std::vector<std::string>{c.note});
        EXPECT_EQ(engine.beeps, c.beeps);
    }
}

TEST_F(SearchConversationTest, AReadOnlyTextIsNotReplaced)
{
    engine.readOnly = true;
    engine.dialog = {"alpha", "omega", false, false};
    engine.select(0, 5);
    // On a read-only text neither request changes anything, adds a note or beeps, though 0 to 5
    // holds an occurrence.
    conversation.dialogRequest(DialogRequest::Replace, false, false, std::nullopt);
    conversation.dialogRequest(DialogRequest::ReplaceAll, false, false, std::nullopt);
    EXPECT_EQ(engine.text, TEXT);
    EXPECT_TRUE(engine.notes.empty());
    EXPECT_EQ(engine.beeps, 0);
    // Searching still works.
    conversation.findNext();
    // The selection is still 0 to 5 after those requests, so Find Next reaches "Alpha" at 11.
    EXPECT_EQ(engine.selectionStart, 11U);
}

} // namespace
