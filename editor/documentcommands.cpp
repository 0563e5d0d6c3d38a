// Vorlet — the document commands.
// SPDX-License-Identifier: MIT
#include "editor/documentcommands.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "editor/messages.h"
#include "editor/productinfo.h"
#include "stx/securetextfile.h"

namespace vorlet::editor {

std::string fileNamePart(const std::string& path)
{
#ifdef _WIN32
    const size_t separator = path.find_last_of("\\/:");
#else
    const size_t separator = path.rfind('/');
#endif
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string withStxExtension(const std::string& path)
{
    const std::string name = fileNamePart(path);
    if (name.empty() || name.find('.', 1) != std::string::npos)
        return path;
    return path + ".stx";
}

std::string folderPart(const std::string& path)
{
    const std::u8string folder =
        std::filesystem::path(std::u8string(path.begin(), path.end())).parent_path().u8string();
    return std::string(folder.begin(), folder.end());
}

std::string absolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(
        std::filesystem::path(std::u8string(path.begin(), path.end())), error);
    if (error)
        return path;
    const std::u8string utf8 = absolute.u8string();
    return std::string(utf8.begin(), utf8.end());
}

DocumentCommands::DocumentCommands(DocumentToolkit& toolkit, DocumentFileRoutines& files)
    : m_toolkit(toolkit), m_files(files)
{
}

DocumentCommands::~DocumentCommands()
{
    vorlet::stx::wipeSecretString(m_state.Password);
}

void DocumentCommands::updateCaption()
{
    m_toolkit.setCaption(m_state.DocumentName + " - " + product::kName);
}

void DocumentCommands::newDocument()
{
    // The password belonged to the file left behind; the new document gets
    // one when it is first saved.
    vorlet::stx::wipeSecretString(m_state.Password);
    m_state.Saved = true;
    m_state.Modified = false;
    m_state.FilePath.clear();
    m_state.HasFile = false;
    m_state.Stamp.reset();
    m_state.Encoding = TextEncoding::Utf8;
    // New and start-up come here with the editor already empty, so this
    // raises no change notification.
    m_toolkit.clearEditor();
    m_state.Modified = false;
    ++m_state.DocumentCounter;
    m_state.DocumentName = "Document" + std::to_string(m_state.DocumentCounter);
    updateCaption();
}

void DocumentCommands::change()
{
    m_state.Modified = !m_toolkit.editorIsEmpty();
    m_state.Saved = false;
    ++m_changes;
}

// ---------------------------------------------------------------------------
// One command at a time. The file routines process pending events, and a
// second save or open started from there would re-key the shared cipher
// components in the middle of the first one's stream; a command asked for
// meanwhile is kept (once) and runs when the running one has ended.

bool DocumentCommands::deferred(Command command, const std::string& path)
{
    if (!m_running)
        return false;
    const PendingCommand pending{command, path};
    if (std::find(m_pending.begin(), m_pending.end(), pending) == m_pending.end())
        m_pending.push_back(pending);
    return true;
}

template <class Body>
auto DocumentCommands::runNow(Body body)
{
    m_running = true;
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            m_running = false;
            runPending();
        } else {
            auto result = body();
            m_running = false;
            runPending();
            return result;
        }
    } catch (...) {
        // An I/O error goes to the error report; the commands asked for
        // before anyone saw it are dropped (a close must not follow a save
        // that failed).
        m_running = false;
        m_pending.clear();
        throw;
    }
}

void DocumentCommands::runPending()
{
    while (!m_running && !m_pending.empty()) {
        const PendingCommand pending = std::move(m_pending.front());
        m_pending.pop_front();
        switch (pending.command) {
        case Command::New:
            newFile();
            break;
        case Command::Open:
            openFile();
            break;
        case Command::OpenPath:
            openPath(pending.path);
            break;
        case Command::OpenAtStart:
            openAtStart(pending.path);
            break;
        case Command::Save:
            save();
            break;
        case Command::SaveAs:
            saveAs();
            break;
        case Command::Close:
            m_toolkit.requestClose();
            break;
        }
    }
}

void DocumentCommands::newFile()
{
    if (!deferred(Command::New))
        runNow([this] { newCommand(); });
}

void DocumentCommands::openFile()
{
    if (!deferred(Command::Open))
        runNow([this] { openCommand(); });
}

void DocumentCommands::openPath(const std::string& path)
{
    if (!deferred(Command::OpenPath, path))
        runNow([this, &path] { openPathCommand(path); });
}

void DocumentCommands::openAtStart(const std::string& path)
{
    if (!deferred(Command::OpenAtStart, path))
        runNow([this, &path] { openAtStartCommand(path); });
}

void DocumentCommands::save()
{
    if (!deferred(Command::Save))
        runNow([this] { return saveCommand(); });
}

void DocumentCommands::saveAs()
{
    if (!deferred(Command::SaveAs))
        runNow([this] { return saveAsCommand(); });
}

bool DocumentCommands::closeQuery()
{
    if (deferred(Command::Close))
        return false;
    const bool allow = runNow([this] { return closeQuestion(); });
    if (allow)
        m_pending.clear();
    return allow;
}

// ---------------------------------------------------------------------------
// The commands themselves.

void DocumentCommands::newCommand()
{
    if (!m_state.Saved && m_toolkit.confirm(messages::kCloseAndNewQuestion) == Answer::No)
        return;
    m_toolkit.clearEditor();
    newDocument();
}

void DocumentCommands::openCommand()
{
    if (!m_state.Saved && m_toolkit.confirm(messages::kCloseAndNewQuestion) == Answer::No)
        return;
    const std::optional<std::string> path = m_toolkit.runOpenDialog();
    if (!path)
        return;
    chosen(*path);
    openChosenFile(*path);
}

void DocumentCommands::openPathCommand(const std::string& path)
{
    if (!m_state.Saved && m_toolkit.confirm(messages::kCloseAndNewQuestion) == Answer::No)
        return;
    openChosenFile(absolutePath(path));
}

void DocumentCommands::openAtStartCommand(const std::string& path)
{
    openPathCommand(path);
    if (m_state.HasFile || !m_state.Saved || m_state.FilePath.empty())
        return;
    // Nothing was read: the editor is the empty new document it started as,
    // not a document of a file it does not hold.
    m_state.FilePath.clear();
    vorlet::stx::wipeSecretString(m_state.Password);
    m_state.DocumentName = "Document" + std::to_string(m_state.DocumentCounter);
    updateCaption();
}

// Open once the file is known: its password, then its text.
void DocumentCommands::openChosenFile(const std::string& path)
{
    // A file the editor cannot hold is refused before anyone types its
    // password; the editor keeps its text, its file and its password.
    if (const std::optional<FileStamp> stamp = m_files.fileStamp(path); stamp && stamp->size > m_sizeLimit) {
        m_toolkit.showError(messages::tooLargeToOpen(fileNamePart(path), stamp->size));
        return;
    }
    std::optional<vorlet::stx::SecretString> password = m_toolkit.askOpenPassword();
    // A prompt closed other than by OK cancels the Open: the editor keeps
    // its text, its file and its password.
    if (!password)
        return;
    vorlet::stx::assignSecret(m_state.Password, *password);
    vorlet::stx::wipeSecretString(*password);
    setFile(path);
    m_state.Encoding = TextEncoding::Utf8;

    // An I/O error passes through from here, leaving the text read so far
    // and no file to write directly to.
    const bool loaded = m_files.loadDocument(m_state);
    m_state.Modified = false;
    m_state.Saved = true;
    // After a failed open the editor is empty, so there is nothing to lose
    // (New and Open ask nothing), but FilePath names a file that does not
    // hold this document: Save then runs Save As rather than replace the
    // stored document with an empty one.
    m_state.HasFile = loaded;
    if (loaded)
        m_state.Stamp = m_files.fileStamp(path);
}

bool DocumentCommands::saveCommand()
{
    // Another program's changes to the file are replaced only when the user
    // agrees; otherwise Save As lets the user keep both.
    if (m_state.Saved && m_state.HasFile &&
        (!changedOnDisk() || m_toolkit.confirm(messages::changedOnDiskQuestion(m_state.DocumentName)) == Answer::Yes))
        return writeDocument();
    return saveAsCommand();
}

bool DocumentCommands::saveAsCommand()
{
    const std::optional<std::string> path = chooseSaveFile();
    if (!path)
        return false;
    const bool ownFile = m_state.HasFile && m_files.sameFile(*path, m_state.FilePath);
    std::optional<vorlet::stx::SecretString> password = chooseSavePassword(ownFile);
    // A prompt closed other than by OK cancels the save, as a cancelled
    // file dialog does: nothing is written and nothing changes.
    if (!password)
        return false;
    vorlet::stx::assignSecret(m_state.Password, *password);
    vorlet::stx::wipeSecretString(*password);
    setFile(*path);
    return writeDocument();
}

// The save prompt, shown again until it gives a password the user stands
// by. Anyone can open a file saved under the empty password, and a new
// password on the document's own file shuts out whoever knows only the old
// one: either is used only once the user has said so.
std::optional<vorlet::stx::SecretString> DocumentCommands::chooseSavePassword(bool ownFile)
{
    for (;;) {
        std::optional<vorlet::stx::SecretString> password = m_toolkit.askSavePassword();
        if (!password)
            return std::nullopt;
        if (password->empty()) {
            if (m_toolkit.confirm(messages::kEmptyPasswordQuestion) == Answer::Yes)
                return password;
        } else if (!ownFile || isFilePassword(*password) ||
                   m_toolkit.confirm(messages::kPasswordChangedQuestion) == Answer::Yes) {
            return password;
        }
        vorlet::stx::wipeSecretString(*password);
    }
}

// Whether typed is the password of the document's file in any of the forms
// an open tries (a file written where Windows-1252 was the code page opened
// by its bytes in that code page). typed then becomes exactly the bytes the
// file had, so its key stays as it was. Every form is compared in full.
bool DocumentCommands::isFilePassword(vorlet::stx::SecretString& typed)
{
    bool same = false;
    for (const vorlet::stx::SecretString& form : vorlet::stx::passwordCandidates(typed))
        same = vorlet::stx::sameSecret(form, m_state.Password) || same;
    if (same)
        vorlet::stx::assignSecret(typed, m_state.Password);
    return same;
}

// The document's file is not what the editor last read or wrote: another
// program wrote or replaced it since. A file that has gone is no loss.
bool DocumentCommands::changedOnDisk()
{
    const std::optional<FileStamp> now = m_files.fileStamp(m_state.FilePath);
    return now && now != m_state.Stamp;
}

// The save dialog, started in the document's folder with its name (a new
// document: the folder last used, no name). An existing file is replaced
// only when the user agrees: the document's own file when another program
// changed it, any other file always; otherwise the dialog comes back with
// that choice.
std::optional<std::string> DocumentCommands::chooseSaveFile()
{
    std::string folder = m_state.FilePath.empty() ? m_lastFolder : folderPart(m_state.FilePath);
    std::string name = m_state.FilePath.empty() ? std::string() : fileNamePart(m_state.FilePath);
    for (;;) {
        std::optional<std::string> path = m_toolkit.runSaveDialog(folder, name);
        if (!path)
            return std::nullopt;
        chosen(*path);
        const bool ownFile = m_state.HasFile && m_files.sameFile(*path, m_state.FilePath);
        const bool agreed = ownFile
            ? !changedOnDisk() || m_toolkit.confirm(messages::changedOnDiskQuestion(fileNamePart(*path))) == Answer::Yes
            : !m_files.fileExists(*path) ||
                m_toolkit.confirm(messages::replaceQuestion(fileNamePart(*path))) == Answer::Yes;
        if (agreed)
            return path;
        folder = folderPart(*path);
        name = fileNamePart(*path);
    }
}

bool DocumentCommands::closeQuestion()
{
    if (!m_state.Modified)
        return true;
    // The text stays on screen unless the user lets it go or the save
    // completed: Cancel (Escape, the box's close button), a cancelled Save
    // As or a failed save keep the window open.
    switch (m_toolkit.askToSave(messages::kSaveOnCloseQuestion)) {
    case Answer::Yes:
        return saveCommand();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

// Marks the document saved only when the file was written, and only when the
// text did not change while the save processed events: edits typed then are
// not in the file.
bool DocumentCommands::writeDocument()
{
    const uint64_t changesBefore = m_changes;
    if (!m_files.saveDocument(m_state))
        return false;
    m_state.HasFile = true;
    m_state.Stamp = m_files.fileStamp(m_state.FilePath);
    if (m_changes == changesBefore) {
        m_state.Saved = true;
        m_state.Modified = false;
    }
    return true;
}

// The document now names path; it holds the document only once read from it
// or written to it.
void DocumentCommands::setFile(const std::string& path)
{
    chosen(path);
    m_state.FilePath = path;
    m_state.DocumentName = fileNamePart(path);
    m_state.HasFile = false;
    m_state.Stamp.reset();
    updateCaption();
}

// A file was chosen or named: its folder is the one last used.
void DocumentCommands::chosen(const std::string& path)
{
    m_lastFolder = folderPart(path);
}

} // namespace vorlet::editor
