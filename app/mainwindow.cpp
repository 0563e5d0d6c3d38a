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
namespace messages = vorlet::editor::messages;
using vorlet::ui::MainWindowToolkit;

namespace {

// The image list shared by the toolbar, the menus and the edit actions, by index.
enum Image : int { imgNew, imgOpen, imgSave, imgPrint, imgCut, imgCopy, imgPaste, imgUndo, imgTimeDate, imgNone = -1 };
constexpr std::array<const char*, 9> IMAGES = {"new",  "open",  "save", "print",   "cut",
                                               "copy", "paste", "undo", "timedate"};

QIcon image(int index)
{
    if (index == imgNone)
        return {};
    return QIcon(QStringLiteral(":/resources/%1.svg").arg(QLatin1String(IMAGES.at(static_cast<size_t>(index)))));
}

const QStringList FILE_FILTERS = {QStringLiteral("Secure Text File (*.stx)"), QStringLiteral("All Files (*)")};

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("frmMain"));
    // Until the window is first shown; showing it names Document1.
    setWindowTitle(QStringLiteral("Untitled - Vorlet"));
    setWindowIcon(QIcon(QStringLiteral(":/resources/vorlet.svg")));
    resize(696, 480);
    move(196, 107);
    // On a small screen, or at a large scale, the window shrinks and moves
    // to stay wholly visible.
    vorlet::ui::fitToScreen(*this);

    createPane();
    createActions();
    createMenus();
    createToolBar();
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
    tmrUndo->setInterval(100);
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
    font.setPixelSize(12);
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

void TfrmMain::createActions()
{
    // The three edit actions act on the pane, the window's only edit control.
    Cut2 = newAction("Cut2", QStringLiteral("Cu&t"), imgCut, QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy2 = newAction("Copy2", QStringLiteral("&Copy"), imgCopy, QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste2 = newAction("Paste2", QStringLiteral("&Paste"), imgPaste, QKeySequence(Qt::CTRL | Qt::Key_V));
    Cut2->setToolTip(QStringLiteral("Cut"));
    Copy2->setToolTip(QStringLiteral("Copy"));
    Paste2->setToolTip(QStringLiteral("Paste"));
    for (QAction* action : {Cut2, Copy2, Paste2}) {
        action->setProperty("category", QStringLiteral("Edit"));
        // The menu items carry the live shortcuts; the same keys on two
        // actions would cancel each other.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    connect(Cut2, &QAction::triggered, mTxt, &QPlainTextEdit::cut);
    connect(Copy2, &QAction::triggered, mTxt, &QPlainTextEdit::copy);
    connect(Paste2, &QAction::triggered, mTxt, &QPlainTextEdit::paste);

    // Cut and copy need a selection, paste text on the clipboard.
    Cut2->setEnabled(false);
    Copy2->setEnabled(false);
    connect(mTxt, &QPlainTextEdit::copyAvailable, Cut2, &QAction::setEnabled);
    connect(mTxt, &QPlainTextEdit::copyAvailable, Copy2, &QAction::setEnabled);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmMain::refreshPaste);
    refreshPaste();
}

void TfrmMain::refreshPaste()
{
    Paste2->setEnabled(mTxt->canPaste());
}

void TfrmMain::createMenus()
{
    QMenu* File1 = menuBar()->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    QAction* New1 = newAction("New1", QStringLiteral("&New"), imgNew, QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* Open1 = newAction("Open1", QStringLiteral("&Open..."), imgOpen, QKeySequence(Qt::CTRL | Qt::Key_O));
    // Ctrl+S saves, as in every editor: a key that silently did nothing would invite lost work.
    QAction* Save1 = newAction("Save1", QStringLiteral("&Save"), imgSave, QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* SaveAs1 = newAction("SaveAs1", QStringLiteral("Save &As..."), imgNone);
    QAction* PageSetup1 = newAction("PageSetup1", QStringLiteral("Page Se&tup..."), imgNone);
    QAction* Print1 = newAction("Print1", QStringLiteral("&Print"), imgPrint, QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* Exit1 = newAction("Exit1", QStringLiteral("E&xit"), imgNone, QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(New1, &QAction::triggered, this, &TfrmMain::tbNewFileClick);
    connect(Open1, &QAction::triggered, this, &TfrmMain::tbOpenFileClick);
    connect(Save1, &QAction::triggered, this, &TfrmMain::tbSaveFileClick);
    connect(SaveAs1, &QAction::triggered, this, &TfrmMain::SaveAs1Click);
    connect(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
    connect(PageSetup1, &QAction::triggered, this, &TfrmMain::PageSetup1Click);
    connect(Print1, &QAction::triggered, this, &TfrmMain::Print1Click);
    File1->addActions({New1, Open1, Save1, SaveAs1});
    File1->addSeparator()->setObjectName(QStringLiteral("N1"));
    File1->addActions({PageSetup1, Print1});
    File1->addSeparator()->setObjectName(QStringLiteral("N2"));
    File1->addAction(Exit1);

    QMenu* Edit1 = menuBar()->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Undo1 = newAction("Undo1", QStringLiteral("&Undo"), imgUndo);
    connect(Undo1, &QAction::triggered, this, &TfrmMain::Undo1Click);
    Edit1->addAction(Undo1);
    Edit1->addSeparator()->setObjectName(QStringLiteral("N3"));
    // Menu items that work through an edit action: its caption, image, shortcut and enabled state.
    const std::array<std::pair<const char*, QAction*>, 3> proxies = {
        {{"Cut1", Cut2}, {"Copy1", Copy2}, {"Paste1", Paste2}}};
    for (const auto& [name, target] : proxies) {
        QAction* item = newAction(name, target->text(), imgNone, target->shortcut());
        item->setIcon(target->icon());
        item->setEnabled(target->isEnabled());
        connect(target, &QAction::changed, item, [item, target] { item->setEnabled(target->isEnabled()); });
        connect(item, &QAction::triggered, target, &QAction::trigger);
        Edit1->addAction(item);
    }
    // Delete removes the selection, so it is enabled when Cut is.
    QAction* Delete1 = newAction("Delete1", QStringLiteral("De&lete"), imgNone);
    Delete1->setEnabled(Cut2->isEnabled());
    connect(Cut2, &QAction::changed, Delete1, [Delete1, this] { Delete1->setEnabled(Cut2->isEnabled()); });
    connect(Delete1, &QAction::triggered, this, &TfrmMain::Delete1Click);
    Edit1->addAction(Delete1);
    Edit1->addSeparator()->setObjectName(QStringLiteral("N4"));
    QAction* SelectAll1 = newAction("SelectAll1", QStringLiteral("Select &All"), imgNone,
                                    QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* TimeDate1 = newAction("TimeDate1", QStringLiteral("Time/&Date"), imgTimeDate, QKeySequence(Qt::Key_F5));
    connect(SelectAll1, &QAction::triggered, this, &TfrmMain::SelectAll1Click);
    connect(TimeDate1, &QAction::triggered, this, &TfrmMain::TimeDate1Click);
    Edit1->addActions({SelectAll1, TimeDate1});
    Edit1->addSeparator()->setObjectName(QStringLiteral("N6"));
    QAction* Find1 = newAction("Find1", QStringLiteral("F&ind..."), imgNone, QKeySequence(Qt::CTRL | Qt::Key_F));
    QAction* FindNext1 = newAction("FindNext1", QStringLiteral("Find &Next"), imgNone, QKeySequence(Qt::Key_F3));
    QAction* FindPrevious1 = newAction("FindPrevious1", QStringLiteral("Find Pre&vious"), imgNone,
                                       QKeySequence(Qt::SHIFT | Qt::Key_F3));
    QAction* Replace1 = newAction("Replace1", QStringLiteral("&Replace..."), imgNone,
                                  QKeySequence(Qt::CTRL | Qt::Key_H));
    QAction* GoTo1 = newAction("GoTo1", QStringLiteral("&Go To..."), imgNone, QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(Find1, &QAction::triggered, this, &TfrmMain::Find1Click);
    connect(FindNext1, &QAction::triggered, this, &TfrmMain::FindNext1Click);
    connect(FindPrevious1, &QAction::triggered, this, &TfrmMain::FindPrevious1Click);
    connect(Replace1, &QAction::triggered, this, &TfrmMain::Replace1Click);
    connect(GoTo1, &QAction::triggered, this, &TfrmMain::GoTo1Click);
    Edit1->addActions({Find1, FindNext1, FindPrevious1, Replace1, GoTo1});
    Edit1->addSeparator()->setObjectName(QStringLiteral("N5"));
    QAction* SetFont1 = newAction("SetFont1", QStringLiteral("Set &Font"), imgNone);
    connect(SetFont1, &QAction::triggered, this, &TfrmMain::SetFont1Click);
    Edit1->addAction(SetFont1);

    QMenu* Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    QAction* About1 = newAction("About1", QStringLiteral("&About..."), imgNone);
    connect(About1, &QAction::triggered, this, &TfrmMain::About1Click);
    Help1->addAction(About1);
}

void TfrmMain::createToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(18, 18));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->toggleViewAction()->setEnabled(false);

    // A button of its own, with the tooltip it shows (none when empty).
    const auto button = [this](const char* name, int imageIndex, const QString& tip) {
        QAction* action = newAction(name, QString(), imageIndex);
        action->setToolTip(tip);
        ToolBar1->addAction(action);
        ToolBar1->widgetForAction(action)->setObjectName(QLatin1String(name));
        return action;
    };
    // A button that works through an edit action and follows its state.
    const auto actionButton = [this](const char* name, QAction* action) {
        ToolBar1->addAction(action);
        ToolBar1->widgetForAction(action)->setObjectName(QLatin1String(name));
    };

    QAction* tbNewFile = button("tbNewFile", imgNew, QStringLiteral("New File"));
    QAction* tbOpenFile = button("tbOpenFile", imgOpen, QStringLiteral("Open File"));
    QAction* tbSaveFile = button("tbSaveFile", imgSave, QStringLiteral("Save File"));
    QAction* tbPrint = button("tbPrint", imgPrint, QStringLiteral("Print File"));
    connect(tbPrint, &QAction::triggered, this, &TfrmMain::Print1Click);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton6"));
    tbUndo = button("tbUndo", imgUndo, QString());
    actionButton("tbCut", Cut2);
    actionButton("tbCopy", Copy2);
    actionButton("tbPaste", Paste2);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton1"));
    QAction* tbTimeDate = button("tbTimeDate", imgTimeDate, QString());

    connect(tbNewFile, &QAction::triggered, this, &TfrmMain::tbNewFileClick);
    connect(tbOpenFile, &QAction::triggered, this, &TfrmMain::tbOpenFileClick);
    connect(tbSaveFile, &QAction::triggered, this, &TfrmMain::tbSaveFileClick);
    connect(tbUndo, &QAction::triggered, this, &TfrmMain::Undo1Click);
    connect(tbTimeDate, &QAction::triggered, this, &TfrmMain::TimeDate1Click);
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
    od->setNameFilters(FILE_FILTERS);

    sd = new QFileDialog(this);
    sd->setObjectName(QStringLiteral("sd"));
    sd->setOption(QFileDialog::DontUseNativeDialog);
    // The editor's logic asks before an existing file is replaced, and only
    // when it is not the document's own; the extension is added after the
    // dialog, for the Secure Text File filter only.
    sd->setOption(QFileDialog::DontConfirmOverwrite);
    sd->setAcceptMode(QFileDialog::AcceptSave);
    sd->setFileMode(QFileDialog::AnyFile);
    sd->setNameFilters(FILE_FILTERS);

    dlgFind = new FindDialog(this);
    // F3 and Shift+F3 search on while the dialog has the keyboard too.
    dlgFind->addActions(
        {findChild<QAction*>(QStringLiteral("FindNext1")), findChild<QAction*>(QStringLiteral("FindPrevious1"))});
    m_findReplace = std::make_unique<FindReplace>(*mTxt, *dlgFind, *sbar);

    fd = new QFontDialog(this);
    fd->setObjectName(QStringLiteral("fd"));
    fd->setOption(QFontDialog::DontUseNativeDialog);
    QFont start = QGuiApplication::font();
    start.setPointSize(8);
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
    const bool canUndo = mTxt->canUndoStep();
    tbUndo->setEnabled(canUndo);
    Undo1->setEnabled(canUndo);
}
