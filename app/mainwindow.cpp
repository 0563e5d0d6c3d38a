// Vorlet — the main window.
// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

#include <array>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/aboutbox.h"
#include "app/editpane.h"
#include "app/fileprogress.h"
#include "app/mainwindowtoolkit.h"
#include "app/timedate.h"
#include "editor/documentcommands.h"
#include "editor/documentfiles.h"

using vorlet::editor::DocumentCommands;
using vorlet::editor::DocumentFiles;
using vorlet::ui::EditPane;
using vorlet::ui::FileProgress;
using vorlet::ui::MainWindowToolkit;

namespace {

// The image list shared by the toolbar, the menus and the edit actions, by index.
constexpr std::array<const char*, 9> IMAGES = {"new",  "open",  "save", "print",   "cut",
                                               "copy", "paste", "undo", "timedate"};

QIcon image(int index)
{
    if (index < 0)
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

    createPane();
    createActions();
    createMenus();
    createToolBar();
    sbar = statusBar();
    sbar->setObjectName(QStringLiteral("sbar"));
    createDialogs();

    tmrUndo = new QTimer(this);
    tmrUndo->setObjectName(QStringLiteral("tmrUndo"));
    tmrUndo->setInterval(100);
    connect(tmrUndo, &QTimer::timeout, this, &TfrmMain::tmrUndoTimer);
    tmrUndo->start();

    m_progress = std::make_unique<FileProgress>(sbar);
    m_toolkit = std::make_unique<MainWindowToolkit>(*this, *m_progress);
    m_files = std::make_unique<DocumentFiles>(*m_toolkit, stx::Ciphers{bf, tf, c1, c2}, sha);
    m_commands = std::make_unique<DocumentCommands>(*m_toolkit, *m_files);
    connect(mTxt, &QPlainTextEdit::textChanged, this, &TfrmMain::mTxtChange);
    // Files dropped on the pane, the toolbar or the status bar open.
    setAcceptDrops(true);
    connect(mTxt, &EditPane::fileDropped, this, &TfrmMain::FormDropFile);

    tmrUndoTimer();
}

TfrmMain::~TfrmMain() = default;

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
    Cut2 = newAction("Cut2", QStringLiteral("Cu&t"), 4, QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy2 = newAction("Copy2", QStringLiteral("&Copy"), 5, QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste2 = newAction("Paste2", QStringLiteral("&Paste"), 6, QKeySequence(Qt::CTRL | Qt::Key_V));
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
    QAction* New1 = newAction("New1", QStringLiteral("&New"), 0, QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* Open1 = newAction("Open1", QStringLiteral("&Open..."), 1, QKeySequence(Qt::CTRL | Qt::Key_O));
    // Ctrl+S saves, as in every editor: a key that silently did nothing would invite lost work.
    QAction* Save1 = newAction("Save1", QStringLiteral("&Save"), 2, QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* SaveAs1 = newAction("SaveAs1", QStringLiteral("Save &As..."), -1);
    QAction* PageSetup1 = newAction("PageSetup1", QStringLiteral("Page Se&tup..."), -1);
    QAction* Print1 = newAction("Print1", QStringLiteral("&Print"), 3, QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* Exit1 = newAction("Exit1", QStringLiteral("E&xit"), -1, QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(New1, &QAction::triggered, this, &TfrmMain::tbNewFileClick);
    connect(Open1, &QAction::triggered, this, &TfrmMain::tbOpenFileClick);
    connect(Save1, &QAction::triggered, this, &TfrmMain::tbSaveFileClick);
    connect(SaveAs1, &QAction::triggered, this, &TfrmMain::SaveAs1Click);
    connect(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
    File1->addActions({New1, Open1, Save1, SaveAs1});
    File1->addSeparator()->setObjectName(QStringLiteral("N1"));
    File1->addActions({PageSetup1, Print1});
    File1->addSeparator()->setObjectName(QStringLiteral("N2"));
    File1->addAction(Exit1);

    QMenu* Edit1 = menuBar()->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Undo1 = newAction("Undo1", QStringLiteral("&Undo"), 7);
    connect(Undo1, &QAction::triggered, this, &TfrmMain::Undo1Click);
    Edit1->addAction(Undo1);
    Edit1->addSeparator()->setObjectName(QStringLiteral("N3"));
    // Menu items that work through an edit action: its caption, image, shortcut and enabled state.
    const std::array<std::pair<const char*, QAction*>, 3> proxies = {
        {{"Cut1", Cut2}, {"Copy1", Copy2}, {"Paste1", Paste2}}};
    for (const auto& [name, target] : proxies) {
        QAction* item = newAction(name, target->text(), -1, target->shortcut());
        item->setIcon(target->icon());
        item->setEnabled(target->isEnabled());
        connect(target, &QAction::changed, item, [item, target] { item->setEnabled(target->isEnabled()); });
        connect(item, &QAction::triggered, target, &QAction::trigger);
        Edit1->addAction(item);
    }
    QAction* Delete1 = newAction("Delete1", QStringLiteral("De&lete"), -1);
    Edit1->addAction(Delete1);
    Edit1->addSeparator()->setObjectName(QStringLiteral("N4"));
    QAction* SelectAll1 = newAction("SelectAll1", QStringLiteral("Select &All"), -1, QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* TimeDate1 = newAction("TimeDate1", QStringLiteral("Time/&Date"), 8, QKeySequence(Qt::Key_F5));
    connect(SelectAll1, &QAction::triggered, this, &TfrmMain::SelectAll1Click);
    connect(TimeDate1, &QAction::triggered, this, &TfrmMain::TimeDate1Click);
    Edit1->addActions({SelectAll1, TimeDate1});
    Edit1->addSeparator()->setObjectName(QStringLiteral("N5"));
    QAction* SetFont1 = newAction("SetFont1", QStringLiteral("Set &Font"), -1);
    connect(SetFont1, &QAction::triggered, this, &TfrmMain::SetFont1Click);
    Edit1->addAction(SetFont1);

    QMenu* Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    QAction* About1 = newAction("About1", QStringLiteral("&About..."), -1);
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

    QAction* tbNewFile = button("tbNewFile", 0, QStringLiteral("New File"));
    QAction* tbOpenFile = button("tbOpenFile", 1, QStringLiteral("Open File"));
    QAction* tbSaveFile = button("tbSaveFile", 2, QStringLiteral("Save File"));
    button("tbPrint", 3, QStringLiteral("Print File"));
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton6"));
    tbUndo = button("tbUndo", 7, QString());
    actionButton("tbCut", Cut2);
    actionButton("tbCopy", Copy2);
    actionButton("tbPaste", Paste2);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton1"));
    QAction* tbTimeDate = button("tbTimeDate", 8, QString());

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
    m_commands->UpdateCaption();
}

void TfrmMain::NewDocument()
{
    m_commands->NewDocument();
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
        FormShow();
    }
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
    FormDropFile(file);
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

void TfrmMain::FormDropFile(const QString& path)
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
