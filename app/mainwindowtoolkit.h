// Vorlet — the document commands' view of the real user interface: the main
// window, its dialogs, the password prompts and the message boxes.
// SPDX-License-Identifier: MIT
#pragma once

#include "app/documenttoolkit.h"

class TfrmMain;

namespace vorlet::ui {

/** DocumentToolkit over the main window and the windows created with it. */
class MainWindowToolkit final : public DocumentToolkit {
public:
    explicit MainWindowToolkit(TfrmMain& window);

    Answer confirm(const QString& text) override;
    std::optional<QString> runOpenDialog() override;
    std::optional<QString> runSaveDialog() override;
    std::string askOpenPassword() override;
    std::string askSavePassword() override;
    void clearEditor() override;
    bool editorIsEmpty() const override;
    void setCaption(const QString& caption) override;
    QString applicationTitle() const override;
    bool saveDocument(DocumentState& state) override;
    bool loadDocument(DocumentState& state) override;
    void requestClose() override;

private:
    TfrmMain& m_window;
};

} // namespace vorlet::ui
