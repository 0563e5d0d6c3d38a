// Vorlet — Find, Find Next, Find Previous and Replace All over a text held
// as UTF-16 code units, for an editor whose text control does not search
// itself (the Win32 edit control). The character rules (case folding, word
// characters) come from the platform, so they are the system's own.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlet::editor {

/** What a search looks for and how. */
template <class Char>
struct TextSearch {
    std::basic_string<Char> what;
    bool matchCase = false;
    bool wholeWord = false;
    bool backward = false;
};

/** The platform's rules for characters, one code unit at a time. */
template <class Char>
struct CharacterRules {
    /** The unit's case-folded form, for a search that ignores case. */
    std::function<Char(Char)> fold;
    /** The unit belongs to a word (a letter, a digit, '_'): whole words end where it does not. */
    std::function<bool(Char)> isWordCharacter;
};

/** An occurrence: where it starts, how long it is, and whether the search went on from the other end. */
struct TextMatch {
    size_t start = 0;
    size_t length = 0;
    bool wrapped = false;
};

namespace detail {

template <class Char>
bool matchesAt(std::basic_string_view<Char> text, size_t at, const TextSearch<Char>& search,
               const CharacterRules<Char>& rules)
{
    const std::basic_string_view<Char> what = search.what;
    if (at + what.size() > text.size())
        return false;
    for (size_t i = 0; i < what.size(); ++i) {
        const Char a = text[at + i];
        const Char b = what[i];
        if (a != b && (search.matchCase || rules.fold(a) != rules.fold(b)))
            return false;
    }
    if (search.wholeWord) {
        if (at > 0 && rules.isWordCharacter(text[at - 1]))
            return false;
        const size_t end = at + what.size();
        if (end < text.size() && rules.isWordCharacter(text[end]))
            return false;
    }
    return true;
}

// The first occurrence starting in [from, to), forward, or the last one backward.
template <class Char>
std::optional<size_t> scan(std::basic_string_view<Char> text, size_t from, size_t to, bool backward,
                           const TextSearch<Char>& search, const CharacterRules<Char>& rules)
{
    if (from >= to)
        return std::nullopt;
    if (!backward) {
        for (size_t at = from; at < to; ++at) {
            if (matchesAt(text, at, search, rules))
                return at;
        }
    } else {
        for (size_t at = to; at-- > from;) {
            if (matchesAt(text, at, search, rules))
                return at;
        }
    }
    return std::nullopt;
}

} // namespace detail

/**
 * The next occurrence after the selection [selectionStart, selectionEnd)
 * (backward: the last one that ends before selectionEnd and starts before
 * selectionStart), going on from the other end of the text when there is
 * none; nothing when the text holds none or nothing is searched for. An
 * occurrence that is the selection itself is passed over, so Find Next
 * moves on.
 */
template <class Char>
std::optional<TextMatch> findInText(std::basic_string_view<Char> text, size_t selectionStart, size_t selectionEnd,
                                    const TextSearch<Char>& search, const CharacterRules<Char>& rules)
{
    const size_t length = search.what.size();
    if (length == 0 || length > text.size())
        return std::nullopt;
    const size_t lastStart = text.size() - length + 1; // one past the last possible start
    selectionStart = std::min(selectionStart, text.size());
    selectionEnd = std::min(std::max(selectionEnd, selectionStart), text.size());
    std::optional<size_t> at;
    bool wrapped = false;
    if (!search.backward) {
        at = detail::scan(text, std::min(selectionEnd, lastStart), lastStart, false, search, rules);
        if (!at) {
            at = detail::scan(text, size_t{0}, std::min(selectionEnd, lastStart), false, search, rules);
            wrapped = true;
        }
    } else {
        at = detail::scan(text, size_t{0}, std::min(selectionStart, lastStart), true, search, rules);
        if (!at) {
            at = detail::scan(text, std::min(selectionStart, lastStart), lastStart, true, search, rules);
            wrapped = true;
        }
    }
    if (!at)
        return std::nullopt;
    return TextMatch{*at, length, wrapped};
}

/** The text with every occurrence replaced, and their number. */
template <class Char>
struct ReplacedText {
    std::basic_string<Char> text;
    size_t count = 0;
};

/**
 * Replace All: the text with replacement in place of every occurrence, from
 * the start to the end; a replacement is not searched again. In one pass,
 * so the caller can set the result as one edit.
 */
template <class Char>
ReplacedText<Char> replaceAllInText(std::basic_string_view<Char> text, const TextSearch<Char>& search,
                                    std::basic_string_view<Char> replacement, const CharacterRules<Char>& rules)
{
    ReplacedText<Char> result;
    const size_t length = search.what.size();
    if (length == 0 || length > text.size()) {
        result.text.assign(text);
        return result;
    }
    result.text.reserve(text.size());
    size_t copied = 0;
    size_t at = 0;
    while (at + length <= text.size()) {
        if (detail::matchesAt(text, at, search, rules)) {
            result.text.append(text.substr(copied, at - copied));
            result.text.append(replacement);
            at += length;
            copied = at;
            ++result.count;
        } else {
            ++at;
        }
    }
    result.text.append(text.substr(copied));
    return result;
}

} // namespace vorlet::editor
