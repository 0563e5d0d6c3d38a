// Vorlet — the search as the user meets it.
// SPDX-License-Identifier: MIT
#include "editor/searchconversation.h"

#include "editor/documenttext.h"
#include "editor/messages.h"

namespace vorlet::editor {

// Turns menu commands and dialog requests into calls on the SearchEngine, held by reference, so
// the engine must outlive this object. Find and Replace open the dialog; Find Next and Find
// Previous search at once unless the query is empty. A dialog request first stores its options in
// m_choices and then searches, replaces one or replaces all. Each search reads the engine's
// current query and reports its outcome as a status note, beeping when nothing is found.
SearchConversation::SearchConversation(SearchEngine& engine) : m_engine(engine)
{
}

void SearchConversation::find()
{
    openDialog(false);
}

void SearchConversation::replace()
{
    openDialog(true);
}

void SearchConversation::findNext()
{
    if (m_engine.query().what.empty())
        find();
    else
        search(false);
}

void SearchConversation::findPrevious()
{
    if (m_engine.query().what.empty())
        find();
    else
        search(true);
}

void SearchConversation::dialogRequest(DialogRequest request, bool matchCase, bool wholeWord, std::optional<bool> up)
{
    m_choices.matchCase = matchCase;
    m_choices.wholeWord = wholeWord;
    // Only a dialog with a direction changes the kept one; the replace dialog passes nothing, so
    // it keeps the direction and searches down.
    if (up)
        m_choices.up = *up;
    switch (request) {
    case DialogRequest::FindNext:
        search(up.value_or(false));
        break;
    case DialogRequest::Replace:
        replaceOne();
        break;
    case DialogRequest::ReplaceAll:
        replaceEvery();
        break;
    }
}

void SearchConversation::openDialog(bool replace)
{
    // The selection is the text to look for when it lies within one line.
    std::string seed = m_engine.selectedText();
    if (seed.find_first_of("\r\n") != std::string::npos)
        wipePlaintext(seed);
    m_engine.showDialog(replace, seed);
    wipePlaintext(seed);
}

TextSearch<char> SearchConversation::searchFor(const SearchQuery& query, bool up) const
{
    TextSearch<char> search;
    // Case and whole-word options come from the engine's query, not from m_choices.
    search.what = query.what;
    search.matchCase = query.matchCase;
    search.wholeWord = query.wholeWord;
    search.backward = up;
    return search;
}

void SearchConversation::notFound(const std::string& what)
{
    m_engine.showNote(messages::cannotFind(what));
    m_engine.beep();
}

void SearchConversation::search(bool up)
{
    const TextSearch<char> search = searchFor(m_engine.query(), up);
    // An empty query counts as NotFound without calling find, which requires a non-empty what.
    const SearchOutcome outcome = search.what.empty() ? SearchOutcome::NotFound : m_engine.find(search);
    switch (outcome) {
    case SearchOutcome::Found:
        m_engine.showNote({});
        break;
    case SearchOutcome::FoundWrapped:
        // A wrapped upward search went past the start and resumed at the end.
        m_engine.showNote(up ? messages::kSearchWrappedToEnd : messages::kSearchWrappedToStart);
        break;
    case SearchOutcome::NotFound:
        notFound(search.what);
        break;
    }
}

void SearchConversation::replaceOne()
{
    if (m_engine.isReadOnly())
        return;
    const SearchQuery query = m_engine.query();
    // Only an occurrence is replaced; otherwise Replace finds the next one.
    if (!query.what.empty() && m_engine.selectionIsOccurrence(searchFor(query, false)))
        m_engine.replaceSelection(query.replacement);
    // Runs even when nothing was replaced, so a selection that is not an occurrence just moves to
    // the next one.
    search(false);
}

void SearchConversation::replaceEvery()
{
    if (m_engine.isReadOnly())
        return;
    const SearchQuery query = m_engine.query();
    // An empty query counts as zero replacements and is reported as not found.
    const size_t count = query.what.empty() ? 0 : m_engine.replaceAll(searchFor(query, false), query.replacement);
    if (count == 0)
        notFound(query.what);
    else
        m_engine.showNote(messages::replacedAll(static_cast<long long>(count)));
}

} // namespace vorlet::editor
