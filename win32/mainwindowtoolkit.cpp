// Vorlet — the editor's logic's view of the Windows editor's windows.
// SPDX-License-Identifier: MIT
#include "win32/mainwindowtoolkit.h"

#include "editor/documenttext.h"
#include "win32/editpane.h"
#include "win32/fileprogress.h"
#include "win32/mainwindow.h"
#include "win32/messageboxes.h"
#include "win32/messageloop.h"
#include "win32/pwopen.h"
#include "win32/pwsave.h"
#include "win32/widetext.h"

namespace vorlet::win32 {
namespace {

// Clears the prompt, shows it, and takes what was typed as UTF-8 bytes in
// secret memory, clearing the field again before the caller has the only
// copy; nothing when the prompt was cancelled.
template <class Prompt>
std::optional<vorlet::stx::SecretString> askPassword(Prompt& prompt)
{
    prompt.clear();
    prompt.showModal();
    if (prompt.cancelled()) {
        prompt.clear();
        return std::nullopt;
    }
    vorlet::stx::SecretString typed = prompt.password();
    prompt.clear();
    return typed;
}

std::optional<std::string> chosenPath(const std::optional<std::wstring>& path)
{
    if (!path)
        return std::nullopt;
    return toUtf8(*path);
}

} // namespace

MainWindowToolkit::MainWindowToolkit(TfrmMain& window) : m_window(window)
{
}

vorlet::editor::Answer MainWindowToolkit::confirm(const std::string& text)
{
    return vorlet::win32::confirm(m_window.handle(), toWide(text));
}

vorlet::editor::Answer MainWindowToolkit::askToSave(const std::string& text)
{
    return vorlet::win32::askToSave(m_window.handle(), toWide(text));
}

void MainWindowToolkit::showError(const std::string& text)
{
    vorlet::win32::showError(m_window.handle(), toWide(text));
}

std::optional<std::string> MainWindowToolkit::runOpenDialog()
{
    return chosenPath(m_window.runOpenDialog());
}

std::optional<std::string> MainWindowToolkit::runSaveDialog(const std::string& folder, const std::string& name)
{
    return chosenPath(m_window.runSaveDialog(toWide(folder), toWide(name)));
}

std::optional<vorlet::stx::SecretString> MainWindowToolkit::askOpenPassword()
{
    return askPassword(*m_window.openPrompt());
}

std::optional<vorlet::stx::SecretString> MainWindowToolkit::askSavePassword()
{
    return askPassword(*m_window.savePrompt());
}

void MainWindowToolkit::clearEditor()
{
    m_window.clearPane();
}

bool MainWindowToolkit::editorIsEmpty() const
{
    return m_window.mTxt->empty();
}

std::string MainWindowToolkit::editorText() const
{
    // The pane keeps UTF-8 with each line break as CR LF, as the file stores it.
    return m_window.paneText();
}

void MainWindowToolkit::setEditorText(std::string&& text)
{
    m_window.setPaneText(text);
    vorlet::editor::wipePlaintext(text);
}

bool MainWindowToolkit::editorIsReadOnly() const
{
    return m_window.mTxt->readOnly();
}

void MainWindowToolkit::setEditorReadOnly(bool readOnly)
{
    m_window.mTxt->setReadOnly(readOnly);
}

void MainWindowToolkit::setCaption(const std::string& caption)
{
    SetWindowTextW(m_window.handle(), toWide(caption).c_str());
}

void MainWindowToolkit::processEvents()
{
    // While a file is read into it the pane is read-only: keys typed then
    // wait until the text is there, rather than being refused.
    processPendingMessages(m_window.mTxt->readOnly());
}

void MainWindowToolkit::requestClose()
{
    SendMessageW(m_window.handle(), WM_CLOSE, 0, 0);
}

void MainWindowToolkit::beginProgress(int64_t total)
{
    m_window.progress().start(total);
}

void MainWindowToolkit::advanceProgress(int64_t done)
{
    m_window.progress().advance(done);
}

void MainWindowToolkit::repaintProgress()
{
    m_window.progress().repaintIfDue();
}

void MainWindowToolkit::endProgress()
{
    m_window.progress().finish();
}

} // namespace vorlet::win32
