// Vorlet — the editor logic's view of the Qt windows.
// SPDX-License-Identifier: MIT
#include "app/mainwindowtoolkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextDocument>

#include "app/editpane.h"
#include "app/fileprogress.h"
#include "app/mainwindow.h"
#include "app/messageboxes.h"
#include "app/panetext.h"
#include "app/pwopen.h"
#include "app/pwsave.h"
#include "app/secretwipe.h"
#include "editor/documentcommands.h"

namespace vorlet::ui {
namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::string> runFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

// Clears the prompt, shows it, and takes what was typed into password as
// UTF-8 bytes in secret memory; nothing when it was cancelled. typed shares
// the field's own buffer, which clearing the prompt overwrites: the bytes
// are taken first, encoded straight into the caller's password, so no other
// copy of them is left on the way.
template <class Prompt>
void askPassword(Prompt& prompt, std::optional<vorlet::stx::SecretString>& password)
{
    password.reset();
    prompt.clear();
    if (prompt.exec() != QDialog::Accepted) {
        prompt.clear();
        return;
    }
    QString typed = prompt.password();
    password = secretUtf8(typed);
    prompt.clear();
    wipeSecret(typed);
}

} // namespace

MainWindowToolkit::MainWindowToolkit(TfrmMain& window, FileProgress& progress) : m_window(window), m_progress(progress)
{
}

Answer MainWindowToolkit::confirm(const std::string& text)
{
    return vorlet::ui::confirm(&m_window, fromUtf8(text));
}

Answer MainWindowToolkit::askToSave(const std::string& text)
{
    return vorlet::ui::askToSave(&m_window, fromUtf8(text));
}

void MainWindowToolkit::showError(const std::string& text)
{
    vorlet::ui::showError(&m_window, fromUtf8(text));
}

std::optional<std::string> MainWindowToolkit::runOpenDialog()
{
    std::optional<std::string> path;
    if (!m_next.takeOpenFileName(path))
        path = runFileDialog(*m_window.od);
    return path;
}

std::optional<std::string> MainWindowToolkit::runSaveDialog(const std::string& folder, const std::string& name)
{
    QFileDialog& dialog = *m_window.sd;
    dialog.setDirectory(folder.empty() ? QDir::homePath() : fromUtf8(folder));
    if (!name.empty()) {
        dialog.selectFile(fromUtf8(name));
    } else if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        // The dialog ignores an empty name and would keep the last one
        // chosen; its own name field is emptied instead.
        field->clear();
    }
    std::optional<std::string> path;
    if (!m_next.takeSaveFileName(path))
        path = runFileDialog(dialog);
    // The first filter is the Secure Text File's.
    if (path && dialog.selectedNameFilter() == dialog.nameFilters().constFirst())
        path = vorlet::editor::withStxExtension(*path);
    return path;
}

// A queued password is handed over as it is, the prompt and its fields
// untouched. password is the only value returned, so it is built in the
// caller's place and no copy of it is left behind here.
std::optional<vorlet::stx::SecretString> MainWindowToolkit::askOpenPassword()
{
    std::optional<vorlet::stx::SecretString> password;
    if (!m_next.takeOpenPassword(password))
        askPassword(*m_window.openPrompt(), password);
    return password;
}

std::optional<vorlet::stx::SecretString> MainWindowToolkit::askSavePassword()
{
    std::optional<vorlet::stx::SecretString> password;
    if (!m_next.takeSavePassword(password))
        askPassword(*m_window.savePrompt(), password);
    return password;
}

void MainWindowToolkit::clearEditor()
{
    m_window.mTxt->clearText();
}

bool MainWindowToolkit::editorIsEmpty() const
{
    return m_window.mTxt->document()->isEmpty();
}

std::string MainWindowToolkit::editorText() const
{
    return utf8FromPaneText(m_window.mTxt->rawText());
}

void MainWindowToolkit::setEditorText(std::string&& text)
{
    // Converted piece by piece into the emptied pane, then let go of.
    m_window.mTxt->clearText();
    m_window.mTxt->appendUtf8Text(text);
    vorlet::editor::wipePlaintext(text);
}

bool MainWindowToolkit::editorIsReadOnly() const
{
    return m_window.mTxt->isReadOnly();
}

void MainWindowToolkit::setEditorReadOnly(bool readOnly)
{
    m_window.mTxt->setReadOnly(readOnly);
}

void MainWindowToolkit::setCaption(const std::string& caption)
{
    m_window.setWindowTitle(fromUtf8(caption));
}

void MainWindowToolkit::processEvents()
{
    QCoreApplication::processEvents();
}

void MainWindowToolkit::requestClose()
{
    m_window.close();
}

void MainWindowToolkit::beginProgress(int64_t total)
{
    m_progress.start(total);
}

void MainWindowToolkit::advanceProgress(int64_t done)
{
    m_progress.advance(done);
}

void MainWindowToolkit::repaintProgress()
{
    m_progress.repaintIfDue();
}

void MainWindowToolkit::endProgress()
{
    m_progress.finish();
}

} // namespace vorlet::ui
