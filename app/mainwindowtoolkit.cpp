// Vorlet — the document commands' view of the real user interface.
// SPDX-License-Identifier: MIT
#include "app/mainwindowtoolkit.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QTextDocument>

#include "app/editpane.h"
#include "app/mainwindow.h"
#include "app/pwopen.h"
#include "app/pwsave.h"
#include "app/secretwipe.h"

namespace vorlet::ui {
namespace {

std::optional<QString> runFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Clears the prompt, shows it, and takes what was typed as UTF-8 bytes. The
// field is cleared before the copy is wiped, so that copy is the last one.
template <class Prompt>
std::string askPassword(Prompt& prompt)
{
    prompt.clear();
    prompt.exec();
    QString typed = prompt.password();
    prompt.clear();
    QByteArray utf8 = typed.toUtf8();
    std::string bytes(utf8.constData(), static_cast<size_t>(utf8.size()));
    vorlet::secureFill(utf8.data(), 0, static_cast<size_t>(utf8.size()));
    wipeSecret(typed);
    return bytes;
}

} // namespace

MainWindowToolkit::MainWindowToolkit(TfrmMain& window) : m_window(window) {}

Answer MainWindowToolkit::confirm(const QString& text)
{
    return vorlet::ui::confirm(&m_window, text);
}

std::optional<QString> MainWindowToolkit::runOpenDialog()
{
    return runFileDialog(*m_window.od);
}

std::optional<QString> MainWindowToolkit::runSaveDialog()
{
    return runFileDialog(*m_window.sd);
}

std::string MainWindowToolkit::askOpenPassword()
{
    return askPassword(*m_window.openPrompt());
}

std::string MainWindowToolkit::askSavePassword()
{
    return askPassword(*m_window.savePrompt());
}

void MainWindowToolkit::clearEditor()
{
    m_window.mTxt->clearText();
}

bool MainWindowToolkit::editorIsEmpty() const
{
    return m_window.mTxt->document()->isEmpty();
}

void MainWindowToolkit::setCaption(const QString& caption)
{
    m_window.setWindowTitle(caption);
}

QString MainWindowToolkit::applicationTitle() const
{
    return QGuiApplication::applicationDisplayName();
}

bool MainWindowToolkit::saveDocument(DocumentState&)
{
    return m_window.SaveDocument();
}

bool MainWindowToolkit::loadDocument(DocumentState&)
{
    return m_window.LoadDocument();
}

void MainWindowToolkit::requestClose()
{
    m_window.close();
}

} // namespace vorlet::ui
