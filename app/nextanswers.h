// Vorlet — answers a test queues for the file dialogs and the password
// prompts of a main window, taken in place of showing them.
// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "editor/secretwipe.h"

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
 * wiped when taken and when the queue goes.
 */
class NextAnswers {
public:
    NextAnswers() = default;
    NextAnswers(const NextAnswers&) = delete;
    NextAnswers& operator=(const NextAnswers&) = delete;
    ~NextAnswers()
    {
        for (auto* queue : {&m_openPasswords, &m_savePasswords})
            for (auto& password : *queue)
                if (password)
                    vorlet::editor::wipeSecret(*password);
    }

    void openFileName(std::optional<std::string_view> path) { push(m_openFileNames, path); }
    /**
     * The name the save dialog returns, as if chosen with the filter it has
     * selected: under the Secure Text File filter a name without an
     * extension still gets ".stx". The dialog is set up as for the user
     * (folder, suggested name), only not shown.
     */
    void saveFileName(std::optional<std::string_view> path) { push(m_saveFileNames, path); }
    void openPassword(std::optional<std::string_view> password) { push(m_openPasswords, password); }
    void savePassword(std::optional<std::string_view> password) { push(m_savePasswords, password); }

    /** Every queued answer has been taken. */
    bool empty() const
    {
        return m_openFileNames.empty() && m_saveFileNames.empty() && m_openPasswords.empty() && m_savePasswords.empty();
    }

    // Takes the first queued answer into answer and removes it from its
    // queue; false when none is queued (the dialog is shown).
    bool takeOpenFileName(std::optional<std::string>& answer) { return take(m_openFileNames, answer); }
    bool takeSaveFileName(std::optional<std::string>& answer) { return take(m_saveFileNames, answer); }
    bool takeOpenPassword(std::optional<std::string>& answer) { return take(m_openPasswords, answer); }
    bool takeSavePassword(std::optional<std::string>& answer) { return take(m_savePasswords, answer); }

private:
    using Queue = std::deque<std::optional<std::string>>;

    // Built in place, so no copy is left behind in a temporary.
    static void push(Queue& queue, std::optional<std::string_view> answer)
    {
        if (answer)
            queue.emplace_back(std::in_place, answer->data(), answer->size());
        else
            queue.emplace_back();
    }

    // The bytes are copied into the caller's answer, which the caller
    // wipes, and overwritten in the queue (a move could leave a short
    // string's characters behind in the queue's storage).
    static bool take(Queue& queue, std::optional<std::string>& answer)
    {
        if (queue.empty())
            return false;
        answer.reset();
        if (queue.front()) {
            answer.emplace(queue.front()->data(), queue.front()->size());
            vorlet::editor::wipeSecret(*queue.front());
        }
        queue.pop_front();
        return true;
    }

    Queue m_openFileNames;
    Queue m_saveFileNames;
    Queue m_openPasswords;
    Queue m_savePasswords;
};

} // namespace vorlet::ui
