// Vorlet — the main window.
// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

#include <array>
#include <limits>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSessionManager>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/aboutbox.h"
#include "app/editpane.h"
#include "app/fileprogress.h"
#include "app/finddialog.h"
#include "app/findreplace.h"
#include "app/mainwindowtoolkit.h"
#include "app/messageboxes.h"
#include "app/timedate.h"
#include "app/windowplacement.h"
#include "editor/commands.h"
#include "editor/documentcommands.h"
#include "editor/documentfiles.h"
#include "editor/forms.h"
#include "editor/messages.h"

using vorlet::editor::DocumentCommands;
using vorlet::editor::DocumentFiles;
using vorlet::ui::EditPane;
using vorlet::ui::FileProgress;
using vorlet::ui::FindDialog;
using vorlet::ui::FindReplace;
namespace editor = vorlet::editor;
namespace messages = vorlet::editor::messages;
using vorlet::ui::MainWindowToolkit;

namespace {

// An image of the toolbar, the menus and the edit actions, by its index in the table's list.
QIcon image(int index)
{
    if (index == editor::kNoImage)
        return {};
    return QIcon(
        QStringLiteral(":/resources/%1.svg").arg(QLatin1String(editor::kImageNames.at(static_cast<size_t>(index)))));
}

// The toolkit's key for a shortcut of the table.
QKeySequence keySequence(editor::Shortcut shortcut)
{
    if (!shortcut)
        return {};
    Qt::Key key = Qt::Key_unknown;
    switch (shortcut.key) {
    case editor::keyBackspace:
        key = Qt::Key_Backspace;
        break;
    case editor::keyF3:
        key = Qt::Key_F3;
        break;
    case editor::keyF4:
        key = Qt::Key_F4;
        break;
    case editor::keyF5:
        key = Qt::Key_F5;
        break;
    default:
        // The letters' keys are their upper-case characters.
        key = static_cast<Qt::Key>(shortcut.key);
        break;
    }
    Qt::KeyboardModifiers modifiers;
    if (shortcut.modifiers & editor::modCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortcut.modifiers & editor::modShift)
        modifiers |= Qt::ShiftModifier;
    if (shortcut.modifiers & editor::modAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, key));
}

// The file dialogs' filters: "Secure Text File (*.stx)", "All Files (*)".
QStringList fileFilters()
{
    QStringList filters;
    for (const auto& filter : editor::mainwindow::kFileFilters)
        filters << QStringLiteral("%1 (%2)").arg(QLatin1String(filter.name),
                                                 *filter.pattern ? QLatin1String(filter.pattern) : QLatin1String("*"));
    return filters;
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("frmMain"));
    // Until the window is first shown; showing it names Document1.
    setWindowTitle(QString::fromStdString(editor::mainwindow::initialCaption()));
    setWindowIcon(QIcon(QStringLiteral(":/resources/vorlet.svg")));
    resize(editor::mainwindow::kWidth, editor::mainwindow::kHeight);
    move(editor::mainwindow::kLeft, editor::mainwindow::kTop);
    // On a small screen, or at a large scale, the window shrinks and moves
    // to stay wholly visible.
    vorlet::ui::fitToScreen(*this);

    createPane();
    createActions();
    createMenus();
    createToolBar();
    refreshPaste();
    sbar = statusBar();
    sbar->setObjectName(QStringLiteral("sbar"));
    // Where the caret is, while no note of a search and no progress is shown.
    lblPosition = new QLabel(sbar);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    sbar->addWidget(lblPosition);
    connect(mTxt, &QPlainTextEdit::cursorPositionChanged, this, &TfrmMain::showCaretPosition);
    createDialogs();

    tmrUndo = new QTimer(this);
    tmrUndo->setObjectName(QStringLiteral("tmrUndo"));
    tmrUndo->setInterval(editor::mainwindow::kUndoIntervalMs);
    connect(tmrUndo, &QTimer::timeout, this, &TfrmMain::tmrUndoTimer);
    tmrUndo->start();

    m_progress = std::make_unique<FileProgress>(sbar);
    m_progress->setShownChanged([this](bool shown) { lblPosition->setVisible(!shown); });
    showCaretPosition();
    m_toolkit = std::make_unique<MainWindowToolkit>(*this, *m_progress);
    m_files = std::make_unique<DocumentFiles>(*m_toolkit, vorlet::stx::Ciphers{bf, tf, c1, c2}, sha);
    m_commands = std::make_unique<DocumentCommands>(*m_toolkit, *m_files);
    connect(mTxt, &QPlainTextEdit::textChanged, this, &TfrmMain::mTxtChange);
    // No question can be asked as the desktop session ends: it may end only
    // when no text would be lost, and is held up otherwise.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!m_commands->sessionMayEnd())
            manager.cancel();
    });
    // Files dropped on the pane, the toolbar or the status bar open.
    setAcceptDrops(true);
    connect(mTxt, &EditPane::fileDropped, this, &TfrmMain::openDroppedFile);

    tmrUndoTimer();
}

TfrmMain::~TfrmMain()
{
    // The pane outlives this part of the window by a moment: what it
    // signals as it goes must not reach handlers whose state is gone.
    disconnect(mTxt, nullptr, this, nullptr);
}

vorlet::ui::NextAnswers& TfrmMain::nextAnswers()
{
    return m_toolkit->nextAnswers();
}

void TfrmMain::setDialogs(TfrmAbout* about, TfrmPwOpen* pwOpen, Tfrmpwsave* pwSave)
{
    m_about = about;
    m_pwOpen = pwOpen;
    m_pwSave = pwSave;
}

void TfrmMain::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

// ---------------------------------------------------------------------------
// Building the window.

void TfrmMain::createPane()
{
    mTxt = new EditPane(this);
    mTxt->setObjectName(QStringLiteral("mTxt"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(editor::mainwindow::kPaneFontPixels);
    mTxt->setFont(font);
    mTxt->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mTxt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTxt->setTabChangesFocus(false);
    setCentralWidget(mTxt);
}

QAction* TfrmMain::newAction(const char* name, const QString& text, int imageIndex, const QKeySequence& shortcut)
{
    auto* action = new QAction(image(imageIndex), text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

void TfrmMain::addCommandAction(editor::CommandId id, QAction* action)
{
    m_commandActions.emplace_back(id, action);
}

void TfrmMain::createActions()
{
    // The edit actions act on the pane, the window's only edit control; their
    // menu items and buttons work through them.
    for (const editor::CommandEntry& entry : editor::commandTable()) {
        if (!entry.editActionName)
            continue;
        QAction* action = newAction(entry.editActionName, QLatin1String(entry.caption), entry.image,
                                    keySequence(entry.shortcut));
        action->setToolTip(QLatin1String(entry.toolTip));
        action->setProperty("category", QStringLiteral("Edit"));
        // The menu items carry the live shortcuts; the same keys on two
        // actions would cancel each other.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [this, id = entry.id] { runCommand(id); });
        addCommandAction(entry.id, action);
        m_editActions.emplace_back(entry.id, action);
    }

    // Cut, Copy and Delete need a selection, Paste text on the clipboard.
    connect(mTxt, &QPlainTextEdit::copyAvailable, this, [this](bool selection) {
        m_editState.hasSelection = selection;
        refreshCommandStates();
    });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmMain::refreshPaste);
}

QAction* TfrmMain::editAction(editor::CommandId id) const
{
    for (const auto& [command, action] : m_editActions)
        if (command == id)
            return action;
    return nullptr;
}

void TfrmMain::refreshPaste()
{
    m_editState.clipboardHasText = mTxt->canPaste();
    refreshCommandStates();
}

void TfrmMain::refreshCommandStates()
{
    for (const auto& [id, action] : m_commandActions)
        action->setEnabled(editor::commandEnabled(id, m_editState));
}

void TfrmMain::createMenus()
{
    for (const editor::MenuEntry& menuEntry : editor::kMenus) {
        QMenu* menu = menuBar()->addMenu(QLatin1String(menuEntry.caption));
        menu->setObjectName(QLatin1String(menuEntry.name));
        for (const editor::CommandEntry& entry : editor::commandTable()) {
            if (entry.menu != menuEntry.id)
                continue;
            if (entry.separatorBefore)
                menu->addSeparator()->setObjectName(QLatin1String(entry.separatorBefore));
            if (QAction* target = editAction(entry.id)) {
                // An item that works through an edit action: its caption,
                // image, shortcut and enabled state.
                QAction* item = newAction(entry.menuName, target->text(), editor::kNoImage, target->shortcut());
                item->setIcon(target->icon());
                connect(item, &QAction::triggered, target, &QAction::trigger);
                addCommandAction(entry.id, item);
                menu->addAction(item);
                continue;
            }
            // Every shown key is the item's, the desktop's close key too:
            // Alt+F4 does not close a window on every desktop.
            QAction* item = newAction(entry.menuName, QLatin1String(entry.caption), entry.image,
                                      keySequence(entry.shortcut));
            connect(item, &QAction::triggered, this, [this, id = entry.id] { runCommand(id); });
            addCommandAction(entry.id, item);
            menu->addAction(item);
        }
    }
}

void TfrmMain::createToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(editor::mainwindow::kImageSize, editor::mainwindow::kImageSize));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->toggleViewAction()->setEnabled(false);

    for (const editor::CommandEntry& entry : editor::commandTable()) {
        if (!entry.buttonName)
            continue;
        if (entry.buttonSeparatorBefore)
            ToolBar1->addSeparator()->setObjectName(QLatin1String(entry.buttonSeparatorBefore));
        // A button works through its edit action and follows its state, or
        // is one of its own, with the tooltip it shows (none when empty).
        QAction* action = editAction(entry.id);
        if (!action) {
            action = newAction(entry.buttonName, QString(), entry.image);
            action->setToolTip(QLatin1String(entry.toolTip));
            connect(action, &QAction::triggered, this, [this, id = entry.id] { runCommand(id); });
            addCommandAction(entry.id, action);
        }
        ToolBar1->addAction(action);
        ToolBar1->widgetForAction(action)->setObjectName(QLatin1String(entry.buttonName));
    }
}

void TfrmMain::runCommand(editor::CommandId id)
{
    switch (id) {
    case editor::cmdNew:
        tbNewFileClick();
        break;
    case editor::cmdOpen:
        tbOpenFileClick();
        break;
    case editor::cmdSave:
        tbSaveFileClick();
        break;
    case editor::cmdSaveAs:
        SaveAs1Click();
        break;
    case editor::cmdPageSetup:
        PageSetup1Click();
        break;
    case editor::cmdPrint:
        Print1Click();
        break;
    case editor::cmdExit:
        Exit1Click();
        break;
    case editor::cmdUndo:
        Undo1Click();
        break;
    case editor::cmdCut:
        mTxt->cut();
        break;
    case editor::cmdCopy:
        mTxt->copy();
        break;
    case editor::cmdPaste:
        mTxt->paste();
        break;
    case editor::cmdDelete:
        Delete1Click();
        break;
    case editor::cmdSelectAll:
        SelectAll1Click();
        break;
    case editor::cmdTimeDate:
        TimeDate1Click();
        break;
    case editor::cmdFind:
        Find1Click();
        break;
    case editor::cmdFindNext:
        FindNext1Click();
        break;
    case editor::cmdFindPrevious:
        FindPrevious1Click();
        break;
    case editor::cmdReplace:
        Replace1Click();
        break;
    case editor::cmdGoTo:
        GoTo1Click();
        break;
    case editor::cmdSetFont:
        SetFont1Click();
        break;
    case editor::cmdAbout:
        About1Click();
        break;
    }
}

void TfrmMain::createDialogs()
{
    // The toolkit's own dialogs behave the same on every desktop, keyboard
    // included, and take a typed file name exactly as given.
    od = new QFileDialog(this);
    od->setObjectName(QStringLiteral("od"));
    od->setOption(QFileDialog::DontUseNativeDialog);
    od->setAcceptMode(QFileDialog::AcceptOpen);
    od->setFileMode(QFileDialog::ExistingFile);
    od->setNameFilters(fileFilters());

    sd = new QFileDialog(this);
    sd->setObjectName(QStringLiteral("sd"));
    sd->setOption(QFileDialog::DontUseNativeDialog);
    // The editor's logic asks before an existing file is replaced, and only
    // when it is not the document's own; the extension is added after the
    // dialog, for the Secure Text File filter only.
    sd->setOption(QFileDialog::DontConfirmOverwrite);
    sd->setAcceptMode(QFileDialog::AcceptSave);
    sd->setFileMode(QFileDialog::AnyFile);
    sd->setNameFilters(fileFilters());

    dlgFind = new FindDialog(this);
    // F3 and Shift+F3 search on while the dialog has the keyboard too.
    dlgFind->addActions(
        {findChild<QAction*>(QStringLiteral("FindNext1")), findChild<QAction*>(QStringLiteral("FindPrevious1"))});
    m_findReplace = std::make_unique<FindReplace>(*mTxt, *dlgFind, *sbar);

    fd = new QFontDialog(this);
    fd->setObjectName(QStringLiteral("fd"));
    fd->setOption(QFontDialog::DontUseNativeDialog);
    QFont start = QGuiApplication::font();
    start.setPointSize(editor::mainwindow::kFontDialogPoints);
    fd->setCurrentFont(start);
    connect(fd, &QDialog::finished, this, &TfrmMain::fdClose);
}

// ---------------------------------------------------------------------------
// Routines of the document.

void TfrmMain::UpdateCaption()
{
    m_commands->updateCaption();
}

void TfrmMain::NewDocument()
{
    m_commands->newDocument();
}

bool TfrmMain::SaveDocument()
{
    return m_files->saveDocument(m_commands->state());
}

bool TfrmMain::LoadDocument()
{
    return m_files->loadDocument(m_commands->state());
}

// ---------------------------------------------------------------------------
// Event handlers.

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first showing starts a document; restoring a minimised
    // window shows it again.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        // Shown, the window has its final size (its bars may have made it
        // grow); it fits again, and once more when it has a frame.
        QTimer::singleShot(0, this, [this] { vorlet::ui::fitToScreen(*this); });
        FormShow();
    }
}

void TfrmMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    fitOnceFramed();
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    fitOnceFramed();
}

// The window was fitted to the screen before it had a frame. Once the
// window manager has framed it (it moves the window to make room for the
// title bar), it fits again, frame included; a display without a window
// manager adds no frame, and the first fit stands.
void TfrmMain::fitOnceFramed()
{
    if (m_fittedWithFrame || !m_shown || frameGeometry() == geometry())
        return;
    m_fittedWithFrame = true;
    QTimer::singleShot(0, this, [this] { vorlet::ui::fitToScreen(*this); });
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Refused until the question allows it, so an I/O error escaping a save
    // started by the question leaves the window open.
    event->ignore();
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!EditPane::droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const QString file = EditPane::droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    openDroppedFile(file);
}

void TfrmMain::FormShow()
{
    NewDocument();
}

void TfrmMain::FormCloseQuery(bool& canClose)
{
    canClose = m_commands->closeQuery();
}

void TfrmMain::mTxtChange()
{
    m_commands->change();
}

void TfrmMain::tbNewFileClick()
{
    m_commands->newFile();
}

void TfrmMain::tbOpenFileClick()
{
    m_commands->openFile();
}

void TfrmMain::tbSaveFileClick()
{
    m_commands->save();
}

void TfrmMain::SaveAs1Click()
{
    m_commands->saveAs();
}

void TfrmMain::Exit1Click()
{
    close();
}

void TfrmMain::Undo1Click()
{
    mTxt->undoStep();
}

void TfrmMain::Delete1Click()
{
    if (mTxt->isReadOnly())
        return;
    QTextCursor cursor = mTxt->textCursor();
    cursor.removeSelectedText();
    mTxt->setTextCursor(cursor);
}

void TfrmMain::Find1Click()
{
    m_findReplace->conversation().find();
}

void TfrmMain::Replace1Click()
{
    m_findReplace->conversation().replace();
}

void TfrmMain::FindNext1Click()
{
    m_findReplace->conversation().findNext();
}

void TfrmMain::FindPrevious1Click()
{
    m_findReplace->conversation().findPrevious();
}

void TfrmMain::GoTo1Click()
{
    const int lines = mTxt->document()->blockCount();
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgGoTo"));
    const vorlet::editor::forms::Form form = vorlet::editor::forms::goToLine(lines);
    dialog.setWindowTitle(QString::fromStdString(form.caption));
    dialog.setLabelText(QString::fromStdString(form.control("lblLine").text));
    dialog.setInputMode(QInputDialog::IntInput);
    // Any number may be typed; one past the last line is refused with a
    // word, and the dialog comes back with it for correcting.
    dialog.setIntRange(1, std::numeric_limits<int>::max());
    dialog.setIntValue(mTxt->textCursor().blockNumber() + 1);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (dialog.intValue() <= lines)
            break;
        vorlet::ui::showInformation(this, QLatin1String(messages::kLineBeyondEnd));
    }
    goToLine(dialog.intValue());
}

void TfrmMain::showCaretPosition()
{
    const QTextCursor caret = mTxt->textCursor();
    lblPosition->setText(
        QString::fromStdString(messages::caretPosition(caret.blockNumber() + 1, caret.positionInBlock() + 1)));
}

void TfrmMain::goToLine(int line)
{
    const QTextBlock block = mTxt->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    mTxt->setTextCursor(QTextCursor(block));
    mTxt->centerCursor();
}

QPrinter& TfrmMain::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TfrmMain::Print1Click()
{
    QPrintDialog dialog(&printer(), this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setWindowTitle(QStringLiteral("Print"));
    // Only the selection, when there is one, may be printed instead.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, mTxt->textCursor().hasSelection());
    if (dialog.exec() != QDialog::Accepted)
        return;
    printPane(printer());
}

void TfrmMain::PageSetup1Click()
{
    QPageSetupDialog dialog(&printer(), this);
    dialog.setObjectName(QStringLiteral("dlgPageSetup"));
    dialog.exec();
}

void TfrmMain::printPane(QPrinter& target)
{
    // The pane's font on paper at the size it has on the screen. Its size is
    // set in pixels (unless Set Font chose points), and a font in pixels
    // prints in the printer's dots: the default 12 pixels came out at 0.7 pt
    // at 1200 dpi. In points at the screen's resolution it is 9 pt at 96 dpi.
    QFont font = mTxt->font();
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / mTxt->logicalDpiY());
    // The text goes nowhere but to the printer chosen.
    QTextDocument copy;
    copy.setDefaultFont(font);
    const bool selectionOnly = target.printRange() == QPrinter::Selection;
    QTextCursor(&copy).insertText(selectionOnly ? mTxt->textCursor().selectedText() : mTxt->rawText());
    copy.print(&target);
}

void TfrmMain::SelectAll1Click()
{
    mTxt->selectAll();
}

void TfrmMain::TimeDate1Click()
{
    // The pane is read-only while it waits for a file's text.
    if (mTxt->isReadOnly())
        return;
    mTxt->insertWithoutUndo(vorlet::ui::timeDateText(m_clock(), QLocale::system()));
}

void TfrmMain::SetFont1Click()
{
    fd->setCurrentFont(mTxt->font());
    fd->exec();
}

void TfrmMain::fdClose(int result)
{
    // After Cancel the pane keeps its own font, whatever was picked meanwhile.
    if (result == QDialog::Accepted)
        mTxt->setFont(fd->selectedFont());
}

void TfrmMain::About1Click()
{
    m_about->exec();
}

void TfrmMain::openDroppedFile(const QString& path)
{
    // The question and the password prompt wait until the drop has ended,
    // so the program the file came from is not held up by them.
    QTimer::singleShot(0, this, [this, file = path.toStdString()] { m_commands->openPath(file); });
}

void TfrmMain::tmrUndoTimer()
{
    m_editState.canUndo = mTxt->canUndoStep();
    refreshCommandStates();
}
