// Vorlet — answers a test queues for the file dialogs and the password
// prompts of a main window, taken in place of showing them.
// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "stx/securememory.h"

namespace vorlet::ui {

/**
 * The next answers of the open and save dialogs and of the open and save
 * prompts, one queue each, in the order they are asked. While a dialog's
 * queue holds an answer, the dialog is not shown and the first answer is
 * what it returns: a path or a password as UTF-8, or nothing for a cancel.
 * Only tests queue answers; the program never does, and no option or
 * setting reaches here, so a user always sees the real dialogs.
 *
 * A queued password stands for what the prompt returns when it is accepted:
 * for the save prompt, the same text in both fields. Queued passwords are
 * held in secret memory and wiped when taken and when the queue goes.
 */
class NextAnswers {
public:
    NextAnswers() = default;
    NextAnswers(const NextAnswers&) = delete;
    NextAnswers& operator=(const NextAnswers&) = delete;
    ~NextAnswers() = default;

    void openFileName(std::optional<std::string_view> path) { push(m_openFileNames, path); }
    /**
     * The name the save dialog returns, as if chosen with the filter it has
     * selected: under the Secure Text File filter a name without an
     * extension still gets ".stx". The dialog is set up as for the user
     * (folder, suggested name), only not shown.
     */
    void saveFileName(std::optional<std::string_view> path) { push(m_saveFileNames, path); }
    void openPassword(std::optional<std::string_view> password) { pushPassword(m_openPasswords, password); }
    void savePassword(std::optional<std::string_view> password) { pushPassword(m_savePasswords, password); }

    /** Every queued answer has been taken. */
    bool empty() const
    {
        return m_openFileNames.empty() && m_saveFileNames.empty() && m_openPasswords.empty() && m_savePasswords.empty();
    }

    // Takes the first queued answer into answer and removes it from its
    // queue; false when none is queued (the dialog is shown).
    bool takeOpenFileName(std::optional<std::string>& answer) { return take(m_openFileNames, answer); }
    bool takeSaveFileName(std::optional<std::string>& answer) { return take(m_saveFileNames, answer); }
    bool takeOpenPassword(std::optional<vorlet::stx::SecretString>& answer) { return take(m_openPasswords, answer); }
    bool takeSavePassword(std::optional<vorlet::stx::SecretString>& answer) { return take(m_savePasswords, answer); }

private:
    using Queue = std::deque<std::optional<std::string>>;
    // Passwords in secret memory: the pages are wiped when they are let go.
    using PasswordQueue = std::deque<std::optional<vorlet::stx::SecretString>>;

    // Built in place, so no copy is left behind in a temporary.
    static void push(Queue& queue, std::optional<std::string_view> answer)
    {
        if (answer)
            queue.emplace_back(std::in_place, answer->data(), answer->size());
        else
            queue.emplace_back();
    }

    static void pushPassword(PasswordQueue& queue, std::optional<std::string_view> answer)
    {
        if (answer)
            queue.emplace_back(vorlet::stx::secretString(*answer));
        else
            queue.emplace_back();
    }

    // Moved to the caller: a SecretString's bytes are always on its own
    // pages, so the move hands those pages over and leaves nothing behind.
    template <class Value>
    static bool take(std::deque<std::optional<Value>>& queue, std::optional<Value>& answer)
    {
        if (queue.empty())
            return false;
        answer = std::move(queue.front());
        queue.pop_front();
        return true;
    }

    Queue m_openFileNames;
    Queue m_saveFileNames;
    PasswordQueue m_openPasswords;
    PasswordQueue m_savePasswords;
};

} // namespace vorlet::ui
