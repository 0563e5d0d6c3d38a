// Vorlet — the document commands: New, Open, Save, Save As, the question
// asked on closing, the change handler, naming of new documents and the
// window caption.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "editor/documentfiles.h"
#include "editor/documentstate.h"
#include "editor/documenttoolkit.h"

namespace vorlet::editor {

/**
 * The file-name part of a path, which names the document in the caption:
 * the text after the last '/' (on Windows after the last backslash, '/' or ':'),
 * the whole path when it holds none.
 */
std::string fileNamePart(const std::string& path);

/**
 * path with ".stx" appended when its file name has no extension (no '.'
 * after its first character); as given otherwise.
 */
std::string withStxExtension(const std::string& path);

/** The folder part of a UTF-8 path; empty when it has none. */
std::string folderPart(const std::string& path);

/** A UTF-8 path made absolute against the working folder; as given when that fails. */
std::string absolutePath(const std::string& path);

/**
 * The largest file the editor opens. At its peak an open holds the text
 * several times over (the decrypted bytes, the pane's own copy in its
 * character width, its index of lines), up to six times the file's size,
 * and the pane lays out every line of it: a file of 1 GiB already takes
 * minutes and gigabytes. A larger file is vorlet-cli's, which decrypts it
 * in a few MiB whatever its size.
 */
inline constexpr uint64_t kEditorSizeLimit = uint64_t(1) << 30;

/**
 * The logic of the file commands over the windows (a DocumentToolkit) and the
 * file routines (DocumentFiles, or a stand-in). One command runs at a
 * time: a command asked for while another runs (a save or an open lets the
 * user interface process events) waits and runs when that one ends.
 */
class DocumentCommands final {
public:
    DocumentCommands(DocumentToolkit& toolkit, DocumentFileRoutines& files);
    ~DocumentCommands();

    DocumentCommands(const DocumentCommands&) = delete;
    DocumentCommands& operator=(const DocumentCommands&) = delete;

    DocumentState& state() { return m_state; }
    const DocumentState& state() const { return m_state; }

    /** Caption: DocumentName + " - " + the application's title. */
    void updateCaption();
    /** Starts the next new, empty document: Document1 at start-up, then Document2, ... */
    void newDocument();

    /** The editor's text changed. */
    void change();
    /** New: asks before dropping unsaved changes, then starts a new document. */
    void newFile();
    /** Open: asks before dropping unsaved changes, then a file and its password. */
    void openFile();
    /**
     * Opens the file at path (UTF-8; a relative path is taken from the
     * working folder) as Open does with a chosen file: asks before dropping
     * unsaved changes, then for the password. For a file named on the
     * command line or dropped on the window.
     */
    void openPath(const std::string& path);
    /**
     * Opens the file named on the command line, as openPath does, into the
     * new document the editor starts with. When the file cannot be read (it
     * is missing, or the password is wrong) the user sees the usual message
     * and the editor stays that empty new document: no file, no password.
     */
    void openAtStart(const std::string& path);
    /** Save: writes directly while the document is unchanged in its own file, else Save As. */
    void save();
    /** Save As: a file name and a password, then writes. */
    void saveAs();
    /**
     * The question asked when the main window is to close. True allows the
     * close; false keeps the window open: a save that did not complete, or a
     * command still running (the close then follows when it ends).
     */
    bool closeQuery();
    /**
     * Whether the desktop session may end now. No question can be asked
     * then, so it may not while the text would be lost or a command runs.
     */
    bool sessionMayEnd() const { return !m_running && !m_state.Modified; }

    /** A command is running; others asked for now wait for it. */
    bool busy() const { return m_running; }

    /** Files larger than bytes are refused before their password is asked for (kEditorSizeLimit). */
    void setSizeLimit(uint64_t bytes) { m_sizeLimit = bytes; }

private:
    enum class Command { New, Open, OpenPath, OpenAtStart, Save, SaveAs, Close };
    struct PendingCommand {
        Command command;
        std::string path; // the file of OpenPath
        bool operator==(const PendingCommand&) const = default;
    };

    bool deferred(Command command, const std::string& path = {});
    template <class Body>
    auto runNow(Body body);
    void runPending();

    void newCommand();
    void openCommand();
    void openPathCommand(const std::string& path);
    void openAtStartCommand(const std::string& path);
    void openChosenFile(const std::string& path);
    bool saveCommand();
    bool saveAsCommand();
    std::optional<std::string> chooseSaveFile();
    std::optional<vorlet::stx::SecretString> chooseSavePassword(bool ownFile);
    bool isFilePassword(vorlet::stx::SecretString& typed);
    bool changedOnDisk();
    bool closeQuestion();
    bool writeDocument();
    void setFile(const std::string& path);
    void chosen(const std::string& path);

    DocumentToolkit& m_toolkit;
    DocumentFileRoutines& m_files;
    DocumentState m_state;
    bool m_running = false;
    std::deque<PendingCommand> m_pending;
    // Counts changes of the text, so a save can tell whether the user typed
    // while it processed events: those edits are not in the file.
    uint64_t m_changes = 0;
    // The folder of the file last chosen or opened in this run: where Save
    // As starts for a new document.
    std::string m_lastFolder;
    uint64_t m_sizeLimit = kEditorSizeLimit;
};

} // namespace vorlet::editor
