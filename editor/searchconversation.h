// Vorlet — Find, Find Next, Find Previous, Replace and Replace All as the
// user meets them, over a search engine and a dialog that each editor
// provides in its own toolkit.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "editor/textsearch.h"

namespace vorlet::editor {

/** How a search in the text ended. */
enum class SearchOutcome {
    Found,        ///< selected, between the selection and the end (the start, searching up)
    FoundWrapped, ///< selected after going on from the other end of the text
    NotFound,     ///< nowhere: the selection is left as it was
};

/** What the find or replace dialog holds now. All text is UTF-8. */
struct SearchQuery {
    std::string what;
    std::string replacement;
    bool matchCase = false;
    bool wholeWord = false;
};

/** The choices the user made in a dialog, kept for the next time it shows. */
struct SearchChoices {
    bool matchCase = false;
    bool wholeWord = false;
    /** The direction: down unless the user chose up. */
    bool up = false;
};

/**
 * The editor's side of the search: its text, its selection, its find and
 * replace dialog and its status note. Every call comes on the user
 * interface's thread; all text is UTF-8.
 */
class SearchEngine {
public:
    virtual ~SearchEngine() = default;

    /** The selected text ("" for none), line breaks as they are stored. */
    virtual std::string selectedText() const = 0;
    /**
     * Shows the find dialog, or the replace dialog, starting with seed as
     * the text to look for; an empty seed keeps what the dialog holds.
     */
    virtual void showDialog(bool replace, const std::string& seed) = 0;
    /** What the dialog holds now (and held when it was last closed). */
    virtual SearchQuery query() const = 0;

    virtual bool isReadOnly() const = 0;
    /**
     * Selects the next occurrence of search.what after the selection
     * (searching up, before it), going on from the other end of the text
     * when there is none, and shows it. search.what is never empty.
     */
    virtual SearchOutcome find(const TextSearch<char>& search) = 0;
    /** The selection is exactly one occurrence of search.what. */
    virtual bool selectionIsOccurrence(const TextSearch<char>& search) const = 0;
    /** Puts text in place of the selection, as one step for Undo. */
    virtual void replaceSelection(const std::string& text) = 0;
    /** Puts replacement in place of every occurrence, as one step for Undo; their number. */
    virtual size_t replaceAll(const TextSearch<char>& search, const std::string& replacement) = 0;

    /** Shows note in the status bar; an empty note clears it. */
    virtual void showNote(const std::string& note) = 0;
    /** The system's sound for a search that found nothing. */
    virtual void beep() = 0;
};

/** What the user asked of the find or replace dialog. */
enum class DialogRequest { FindNext, Replace, ReplaceAll };

/**
 * The search as the user meets it, the same in both editors. Find and
 * Replace open their dialog with the selection as the text to look for
 * when it lies within one line. Find Next and Find Previous with nothing to
 * look for open Find. A search that finds nothing says so and beeps; one
 * that went on from the other end says that. Replace puts the replacement
 * only in place of a selection that is an occurrence, and then finds the
 * next one. Replace All replaces every occurrence and says how many. The
 * dialog's choices (match case, whole word, the direction) are kept from
 * the user's last request, since a dialog may clear them when it closes.
 */
class SearchConversation final {
public:
    explicit SearchConversation(SearchEngine& engine);

    SearchConversation(const SearchConversation&) = delete;
    SearchConversation& operator=(const SearchConversation&) = delete;

    /** Find...: the find dialog. */
    void find();
    /** Replace...: the replace dialog. */
    void replace();
    /** Find Next: down from the selection, or the find dialog when there is nothing to look for. */
    void findNext();
    /** Find Previous: up from the selection, or the find dialog when there is nothing to look for. */
    void findPrevious();

    /**
     * A request from the dialog, with the choices it shows; up is the
     * direction it shows, or nothing for a dialog without one (the replace
     * dialog), which searches down and leaves the kept direction as it was.
     */
    void dialogRequest(DialogRequest request, bool matchCase, bool wholeWord, std::optional<bool> up);

    /** The choices kept from the user's last request: what a dialog shows when it opens. */
    const SearchChoices& choices() const { return m_choices; }

private:
    void openDialog(bool replace);
    void search(bool up);
    void replaceOne();
    void replaceEvery();
    TextSearch<char> searchFor(const SearchQuery& query, bool up) const;
    void notFound(const std::string& what);

    SearchEngine& m_engine;
    SearchChoices m_choices;
};

} // namespace vorlet::editor
