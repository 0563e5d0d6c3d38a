// Vorlet tests — the windows played from a script, for the editor's logic:
// answers, chosen paths and typed passwords are queued by the test, the
// editor is a string, and every box, caption and progress call is recorded.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/documentcommands.h"
#include "editor/documenttoolkit.h"
#include "stx/securememory.h"

namespace testsupport {

using vorlet::editor::Answer;

class ScriptedToolkit final : public vorlet::editor::DocumentToolkit {
public:
    /** Receives the editor's change notifications when set. */
    vorlet::editor::DocumentCommands* commands = nullptr;

    std::string text;
    bool readOnly = false;
    std::string caption;
    std::deque<Answer> answers;
    std::vector<std::string> questions;
    std::vector<std::string> errors;
    std::deque<std::optional<std::string>> openPaths, savePaths;
    /** Typed passwords; nothing: the prompt is cancelled. */
    std::deque<std::optional<std::string>> openPasswords, savePasswords;
    int openDialogs = 0;
    int saveDialogs = 0;
    /** The folder and the name each save dialog started with. */
    std::vector<std::pair<std::string, std::string>> saveDialogStarts;
    int openPrompts = 0;
    int savePrompts = 0;
    int closeRequests = 0;
    bool closed = false;
    /** Change notifications of the editor. */
    int changes = 0;
    /** Calls of processEvents. */
    int eventPasses = 0;
    /** Runs, once, when the logic next lets the windows process events. */
    std::function<void()> duringEvents;

    // The progress display: the totals begun, the values reached, and
    // whether an operation is under way.
    std::vector<int64_t> progressTotals;
    std::vector<int64_t> progressValues;
    bool progressRunning = false;
    int progressEnds = 0;
    int progressRepaints = 0;

    /** The user edits the text: the editor notifies when it differs. */
    void type(const std::string& newText)
    {
        if (newText == text)
            return;
        text = newText;
        notifyChange();
    }

    Answer confirm(const std::string& question) override
    {
        questions.push_back(question);
        if (answers.empty())
            throw std::logic_error("unexpected question: " + question);
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    /** The close question takes its answer from the same queue as the confirmations. */
    Answer askToSave(const std::string& question) override { return confirm(question); }
    void showError(const std::string& message) override { errors.push_back(message); }
    std::optional<std::string> runOpenDialog() override
    {
        ++openDialogs;
        return next(openPaths);
    }
    std::optional<std::string> runSaveDialog(const std::string& folder, const std::string& name) override
    {
        ++saveDialogs;
        saveDialogStarts.emplace_back(folder, name);
        return next(savePaths);
    }
    std::optional<vorlet::stx::SecretString> askOpenPassword() override
    {
        ++openPrompts;
        return typed(next(openPasswords));
    }
    std::optional<vorlet::stx::SecretString> askSavePassword() override
    {
        ++savePrompts;
        return typed(next(savePasswords));
    }

    void clearEditor() override { type(std::string()); }
    bool editorIsEmpty() const override { return text.empty(); }
    std::string editorText() const override { return text; }
    void setEditorText(std::string&& whole) override
    {
        clearEditor();
        if (whole.empty())
            return;
        text = whole;
        vorlet::editor::wipePlaintext(whole);
        notifyChange();
    }
    bool editorIsReadOnly() const override { return readOnly; }
    void setEditorReadOnly(bool value) override { readOnly = value; }

    void setCaption(const std::string& c) override { caption = c; }
    void processEvents() override
    {
        ++eventPasses;
        if (duringEvents)
            std::exchange(duringEvents, nullptr)();
    }
    void requestClose() override
    {
        ++closeRequests;
        if (commands && commands->closeQuery())
            closed = true;
    }

    void beginProgress(int64_t total) override
    {
        if (progressRunning)
            throw std::logic_error("progress begun twice");
        progressRunning = true;
        progressTotals.push_back(total);
    }
    void advanceProgress(int64_t done) override
    {
        if (!progressRunning)
            throw std::logic_error("progress advanced outside an operation");
        progressValues.push_back(done);
    }
    void repaintProgress() override { ++progressRepaints; }
    void endProgress() override
    {
        progressRunning = false;
        ++progressEnds;
    }

private:
    void notifyChange()
    {
        ++changes;
        if (commands)
            commands->change();
    }

    template <class T>
    static T next(std::deque<T>& queue)
    {
        if (queue.empty())
            throw std::logic_error("unexpected dialog");
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }

    // What a prompt gives back for a queued password: its bytes in secret
    // memory, as the windows' prompts return them.
    static std::optional<vorlet::stx::SecretString> typed(const std::optional<std::string>& password)
    {
        if (!password)
            return std::nullopt;
        return vorlet::stx::secretString(*password);
    }
};

} // namespace testsupport
