// Vorlet — the editor logic's view of the Qt windows: the main window, its
// pane and dialogs, the password prompts, the message boxes and the progress
// display. Text crosses between UTF-8 and QString here.
// SPDX-License-Identifier: MIT
#pragma once

#include "app/nextanswers.h"
#include "editor/documenttoolkit.h"

class TfrmMain;

namespace vorlet::ui {

class FileProgress;

/** DocumentToolkit over the main window and the windows created with it. */
class MainWindowToolkit final : public vorlet::editor::DocumentToolkit {
public:
    MainWindowToolkit(TfrmMain& window, FileProgress& progress);

    vorlet::editor::Answer confirm(const std::string& text) override;
    vorlet::editor::Answer askToSave(const std::string& text) override;
    void showError(const std::string& text) override;
    std::optional<std::string> runOpenDialog() override;
    std::optional<std::string> runSaveDialog(const std::string& folder, const std::string& name) override;
    std::optional<vorlet::stx::SecretString> askOpenPassword() override;
    std::optional<vorlet::stx::SecretString> askSavePassword() override;
    void clearEditor() override;
    bool editorIsEmpty() const override;
    std::string editorText() const override;
    void setEditorText(std::string&& text) override;
    bool editorIsReadOnly() const override;
    void setEditorReadOnly(bool readOnly) override;
    void setCaption(const std::string& caption) override;
    void processEvents() override;
    void requestClose() override;
    void beginProgress(int64_t total) override;
    void advanceProgress(int64_t done) override;
    void repaintProgress() override;
    void endProgress() override;

    /** Answers a test queues for the file dialogs and the prompts; empty in normal use. */
    NextAnswers& nextAnswers() { return m_next; }

private:
    TfrmMain& m_window;
    FileProgress& m_progress;
    NextAnswers m_next;
};

} // namespace vorlet::ui
