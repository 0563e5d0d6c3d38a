// Vorlet — the main window: the editing pane, toolbar, menus, edit actions,
// status bar, the file and font dialogs, the undo timer and the five crypto
// components used by every save and open.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QMainWindow>

#include "editor/commands.h"

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/sha1.h"
#include "crypto/twofish.h"
#include "stx/securetextfile.h"

class QAction;
class QFileDialog;
class QFontDialog;
class QLabel;
class QPrinter;
class QStatusBar;
class QTimer;
class QToolBar;
class TfrmAbout;
class TfrmPwOpen;
class Tfrmpwsave;

namespace vorlet::editor {
class DocumentCommands;
class DocumentFiles;
} // namespace vorlet::editor

namespace vorlet::ui {
class EditPane;
class FindDialog;
class FindReplace;
class FileProgress;
class MainWindowToolkit;
class NextAnswers;
} // namespace vorlet::ui

/**
 * The main window (frmMain). Its controls, components and event handlers keep
 * fixed names (mTxt, sbar, tbOpenFileClick, Print1, ...), the same in the Qt
 * and the Windows editor; the tests find the actions by them. The document commands behind New, Open, Save,
 * Save As and closing live in the editor's logic (DocumentCommands), the
 * file routines too (DocumentFiles), which reach these windows through
 * MainWindowToolkit.
 */
class TfrmMain final : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    /** The windows created after this one at start-up: the About box and the two password prompts. */
    void setDialogs(TfrmAbout* about, TfrmPwOpen* pwOpen, Tfrmpwsave* pwSave);
    TfrmAbout* aboutBox() const { return m_about; }
    TfrmPwOpen* openPrompt() const { return m_pwOpen; }
    Tfrmpwsave* savePrompt() const { return m_pwSave; }

    /** The clock that Time/Date reads: the system's by default; tests set their own. */
    void setClock(std::function<QDateTime()> clock);

    vorlet::editor::DocumentCommands& commands() { return *m_commands; }
    /** Answers for the file dialogs and the prompts, queued by tests in place of showing them. */
    vorlet::ui::NextAnswers& nextAnswers();

    // Routines of the document.
    void UpdateCaption();
    void NewDocument();
    bool SaveDocument();
    bool LoadDocument();

    // Event handlers.
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void mTxtChange();
    void tbNewFileClick();
    void tbOpenFileClick();
    void tbSaveFileClick();
    void SaveAs1Click();
    void Exit1Click();
    void Undo1Click();
    void Delete1Click();
    void Print1Click();
    void PageSetup1Click();
    /** Prints the pane's text in its font on printer, as set up. */
    void printPane(QPrinter& printer);
    void Find1Click();
    void FindNext1Click();
    void FindPrevious1Click();
    void Replace1Click();
    void GoTo1Click();
    /** Puts the caret at the start of line (1 for the first) and brings it into view. */
    void goToLine(int line);
    void SelectAll1Click();
    void TimeDate1Click();
    void SetFont1Click();
    void fdClose(int result);
    void About1Click();
    void tmrUndoTimer();
    /** The status bar shows the caret's line and column. */
    void showCaretPosition();
    /** A file dropped on the window: opened as Open opens a chosen file, once the drop has ended. */
    void openDroppedFile(const QString& path);

    // Controls and components.
    vorlet::ui::EditPane* mTxt;
    QStatusBar* sbar;
    QLabel* lblPosition;
    QToolBar* ToolBar1;
    QFileDialog* od;
    QFileDialog* sd;
    QFontDialog* fd;
    vorlet::ui::FindDialog* dlgFind;
    QTimer* tmrUndo;
    // The cipher and hash components, in secret memory (locked, out of
    // core images, wiped when the window goes).
    vorlet::stx::Secret<vorlet::stx::CipherComponents> components;
    TDCP_blowfish& bf{components->bf};
    TDCP_sha1& sha{components->sha};
    TDCP_cast128& c1{components->c1};
    TDCP_twofish& tf{components->tf};
    TDCP_cast256& c2{components->c2};

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createPane();
    void createActions();
    void createMenus();
    void createToolBar();
    void createDialogs();
    QAction* newAction(const char* name, const QString& text, int image, const QKeySequence& shortcut = {});
    void addCommandAction(vorlet::editor::CommandId id, QAction* action);
    QAction* editAction(vorlet::editor::CommandId id) const;
    void runCommand(vorlet::editor::CommandId id);
    void refreshPaste();
    void refreshCommandStates();
    void fitOnceFramed();

    // Every action of a command (menu item, edit action, button), and the
    // edit actions (Cut2, Copy2, Paste2) by command.
    std::vector<std::pair<vorlet::editor::CommandId, QAction*>> m_commandActions;
    std::vector<std::pair<vorlet::editor::CommandId, QAction*>> m_editActions;
    // What the commands' enabled states follow.
    vorlet::editor::EditState m_editState;

    TfrmAbout* m_about = nullptr;
    TfrmPwOpen* m_pwOpen = nullptr;
    Tfrmpwsave* m_pwSave = nullptr;
    std::function<QDateTime()> m_clock;
    bool m_shown = false;
    // The window has been fitted to the screen with its frame known.
    bool m_fittedWithFrame = false;

    QPrinter& printer();

    // The printer and page chosen last, for the next Print; made when first needed.
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<vorlet::ui::FindReplace> m_findReplace;
    std::unique_ptr<vorlet::ui::FileProgress> m_progress;
    std::unique_ptr<vorlet::ui::MainWindowToolkit> m_toolkit;
    std::unique_ptr<vorlet::editor::DocumentFiles> m_files;
    std::unique_ptr<vorlet::editor::DocumentCommands> m_commands;
};
