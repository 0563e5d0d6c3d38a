// Vorlet — the editor's logic's view of the Windows editor's windows: the
// main window, its pane and dialogs, the password prompts and the message
// boxes. Text crosses between UTF-8 and UTF-16 here.
// SPDX-License-Identifier: MIT
#pragma once

#include "win32/systemheaders.h"

#include "editor/documenttoolkit.h"

class TfrmMain;

namespace vorlet::win32 {

/** DocumentToolkit over the main window and the windows created with it. */
class MainWindowToolkit final : public vorlet::editor::DocumentToolkit {
public:
    explicit MainWindowToolkit(TfrmMain& window);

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

private:
    TfrmMain& m_window;
};

} // namespace vorlet::win32
