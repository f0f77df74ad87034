/*
 * Builds the main window around an MDI area and keeps the menus, toolbars, status panels and
 * problems list in step with the active document. The DocumentManager announces new, closed and
 * activated windows by signals, and each new window is wired to the panels as it appears. Commands
 * from menus and toolbars go to the CommandDispatcher, which reaches back into the frame through
 * hooks. Construction follows the dependencies: the document manager, then the dispatcher, then
 * the site work that borrows the dispatcher's parts. Destruction cuts the signals before it
 * deletes the document area.
 */
#include "gui/shell/MainFrame.h"
#include "gui/assist/MultiCarets.h"

#include "core/Version.h"
#include "core/documents/TextEncoding.h"
#include "core/filetype/FileType.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/MenuTables.h"
#include "core/tags/HtmlCatalogue.h"
#include "gui/check/LiveCheck.h"
#include "gui/check/ProblemsPanel.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/menus/AccessKeyMenu.h"
#include "gui/platform/CharsetGuess.h"
#include "gui/platform/KeyboardIndicators.h"
#include "gui/platform/Twips.h"
#include "gui/site/FolderPanel.h"
#include "gui/site/SiteWork.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// A permanent panel sits at the right end, as wide as its text, and stays visible under temporary
// messages. The other kind gets stretch 1 and so fills the rest of the bar. The bar is the label's
// parent and deletes it.
QLabel *makePanel(const QString &text, QStatusBar *bar, bool permanent)
{
    auto *label = new QLabel(text, bar);
    label->setAlignment(permanent ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    if (permanent)
        bar->addPermanentWidget(label);
    else
        bar->addWidget(label, 1);
    return label;
}

// The switch panels keep their text and grey out while the key is off.
void setPanelState(QLabel *panel, bool on)
{
    panel->setEnabled(on);
}

} // namespace

MainFrame::MainFrame(QWidget *parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MdiHtml"));
    setWindowTitle(Product::Name);
    setWindowIcon(QIcon(QStringLiteral(":/icons/html-quendle.svg")));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    // Closing a window gives the keyboard back to the one used before it.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdi);

    CharsetGuess::install();
    m_documents = new DocumentManager(m_mdi, this);
    CommandDispatcher::FrameHooks hooks;
    hooks.showFramePart = [this](FrameSwitch which, bool on) { showFramePart(which, on); };
    hooks.closeFrame = [this] { close(); };
    // The message goes after 5000 ms, and the empty messageChanged that follows brings the first
    // panel back.
    hooks.showStatus = [this](const QString &text) { statusBar()->showMessage(text, 5000); };
    m_problems = new ProblemsPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    m_problems->hide();
    hooks.showProblems = [this] {
        m_problems->show();
        m_problems->raise();
        // The keyboard goes to the list, so Enter takes the caret to a problem.
        m_problems->list()->setFocus();
    };
    hooks.siteCommand = [this](Command command, DocumentWindow *w) {
        // The hooks are handed over before the site work is made, so m_site is still null until
        // then and a site command does nothing.
        if (m_site)
            m_site->command(command, w);
    };
    m_commands = std::make_unique<CommandDispatcher>(*m_documents, this, hooks);
    m_site = new SiteWork(
        {this, *m_documents, m_commands->files(), m_commands->diskChanges(), m_commands->page(), hooks.showStatus});
    m_liveCheck = new LiveCheck(
        m_problems, [this](DocumentWindow *w) { m_commands->page().recheckPage(w); }, this);
    connect(m_documents, &DocumentManager::windowMade, this, &MainFrame::windowMade);
    connect(m_documents, &DocumentManager::documentClosed, this, &MainFrame::documentClosed);
    // With no active document doc is null: the bar falls back to the frame's own menus and the
    // problems list is given no check. The binary note has no timeout, so it stays while the file
    // is in front; its text is compared before clearing so that a different message is not wiped.
    connect(m_documents, &DocumentManager::activeDocumentChanged, this, [this](DocumentWindow *doc) {
        updateMenuBar();
        updateStatusPanels();
        m_problems->showCheck(doc ? doc->editor() : nullptr, doc ? &doc->pageCheck() : nullptr);
        m_liveCheck->activated(doc);
        // A file opened by mistake is said so while it is in front.
        if (doc && doc->isBinary())
            statusBar()->showMessage(QStringLiteral("Binary file"));
        else if (statusBar()->currentMessage() == QStringLiteral("Binary file"))
            statusBar()->clearMessage();
    });

    m_toolEdit = addToolBar(QStringLiteral("File ToolBar"));
    m_toolEdit->setObjectName(QStringLiteral("ToolEdit"));
    m_toolEdit->setMovable(false);
    // Gives the second toolbar a row of its own.
    addToolBarBreak();
    m_toolHtml = addToolBar(QStringLiteral("Html ToolBar"));
    m_toolHtml->setObjectName(QStringLiteral("ToolHtml"));
    m_toolHtml->setMovable(false);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("Status1"));
    bar->setSizeGripEnabled(false);
    m_panelText = makePanel(Product::Name + QStringLiteral("  ") + Product::VersionText, bar, false);
    m_panelText->setObjectName(QStringLiteral("panelText"));
    // A message takes the first panel's place for as long as it shows.  The bar
    // itself only hides panels that are already on screen, so a message given
    // while the frame is still being built was drawn over the panel's text.
    connect(bar, &QStatusBar::messageChanged, m_panelText,
            [this](const QString &message) { m_panelText->setVisible(message.isEmpty()); });
    m_panelEncoding = makePanel(QString(), bar, true);
    m_panelEncoding->setObjectName(QStringLiteral("panelEncoding"));
    m_panelPosition = makePanel(QString(), bar, true);
    m_panelPosition->setObjectName(QStringLiteral("panelPosition"));
    // Room for a five-digit line and a three-digit column, so the panel keeps its width as the
    // caret moves. Of the 12 extra pixels, 8 are the side margins set in makePanel. A longer text,
    // such as one with a caret count, can still widen it.
    m_panelPosition->setMinimumWidth(
        m_panelPosition->fontMetrics().horizontalAdvance(QStringLiteral("Ln 00000, Col 000")) + 12);
    m_panelCaps = makePanel(QStringLiteral("CAPS"), bar, true);
    m_panelIns = makePanel(QStringLiteral("INS"), bar, true);
    m_panelNum = makePanel(QStringLiteral("NUM"), bar, true);
    m_panelDate = makePanel(QString(), bar, true);
    m_panelCaps->setObjectName(QStringLiteral("panelCaps"));
    m_panelIns->setObjectName(QStringLiteral("panelIns"));
    m_panelNum->setObjectName(QStringLiteral("panelNum"));
    m_panelDate->setObjectName(QStringLiteral("panelDate"));

    buildEditToolbar();
    buildHtmlToolbar();
    // These menus are on the bar only while no document is active, so their commands run with a
    // null window.
    m_frameMenus =
        MenuBuilder::build(MenuTables::frameMenus(), this, [this](const MenuEntry &e) { m_commands->run(e, nullptr); });
    m_commands->setFrameMenus(&m_frameMenus);

    // Said once in the status bar; the editor keeps working with the values in memory.
    SettingsStore::setProblemHandler([this](const QString &reason) {
        // No timeout here: the text stays until another message replaces it or it is cleared.
        statusBar()->showMessage(QStringLiteral("Settings cannot be saved (") + reason + QStringLiteral(")."));
    });

    // Filtering the whole application catches the keys whichever widget has the focus. It is
    // installed after the panels are made, because from here on a lock key can run
    // updateStatusPanels.
    qApp->installEventFilter(this);
    updateStatusPanels();

    // The frame's restored bounds, grown to what the toolbars need: a
    // window smaller than its minimum is resized again after it is mapped,
    // which undoes the maximised state the frame opens in.
    const QRect restored = Twips::rect(1740, 2160, 3825, 2700);
    updateMenuBar();
    // Settles the layout now, so that the size hint below counts the menus and toolbars.
    layout()->activate();
    // The larger value wins in each direction: a restored size of 250 by 180 with a hint of 600 by
    // 150 gives 600 by 180.
    setGeometry(QRect(restored.topLeft(), restored.size().expandedTo(minimumSizeHint())));
}

MainFrame::~MainFrame()
{
    // Loading takes each window it shows out of this table, so what is left was never shown. An
    // entry whose window is already gone reads as null, and deleting null does nothing.
    for (const QPointer<DocumentWindow> &w : std::as_const(m_preloaded))
        delete w.data(); // read but never shown
    qApp->removeEventFilter(this);
    // The handler captures this frame, so it must not outlive it.
    SettingsStore::setProblemHandler({});
    // The document area goes first, while the frame its signals reach is still whole;
    // left to the base class, closing it would call back into a half-destroyed frame.
    disconnect(m_documents, nullptr, this, nullptr);
    // Cuts all connections from the area's signals, whoever receives them, not just the frame's.
    disconnect(m_mdi, nullptr, nullptr, nullptr);
    // A shown folder panel is hidden as the frame goes, after the documents it would tell.
    disconnect(m_site->folderPanel(), nullptr, m_site, nullptr);
    // The bar may hold a document window's menus, so they come off before the windows are deleted
    // with the area.
    menuBar()->clear();
    delete m_mdi;
    m_mdi = nullptr;
}

void MainFrame::windowMade(DocumentWindow *w)
{
    m_site->windowMade(w);
    m_liveCheck->watch(w);
    // A new window's stored switches apply to the frame it shows in.
    for (FrameSwitch s : FrameSwitches::all)
        showFramePart(s, w->isChecked("mnuOptionsIndex", FrameSwitches::menuIndex(s)));
    // Needs no test for the active window, since updateStatusPanels asks for the active document
    // itself.
    connect(w->editor(), &HtmlEditor::overwriteModeChanged, this, &MainFrame::updateStatusPanels);
    // A window in the background can report a check too, but the panel lists one document at a
    // time. The captured w stays valid because the connection ends with its sender.
    connect(w, &DocumentWindow::checkChanged, this, [this, w] {
        if (m_documents->activeDocument() == w)
            m_problems->showCheck(w->editor(), &w->pageCheck());
    });
    connect(w, &DocumentWindow::formatChanged, this, [this, w] {
        if (m_documents->activeDocument() == w)
            updateCaretPanel();
    });
    // A caret move refreshes only the encoding and position panels; the keyboard state and the
    // date are not read again for it.
    connect(w->editor(), &HtmlEditor::caretMoved, this, [this, w] {
        if (m_documents->activeDocument() == w)
            updateCaretPanel();
    });
}

// Hides the toolbars without changing a window's switches; windowMade sets them again from the
// next window's own.
void MainFrame::documentClosed()
{
    if (!m_documents->registry().anyDocumentsLeft()) {
        m_toolHtml->hide();
        m_toolEdit->hide();
    }
}

void MainFrame::updateMenuBar()
{
    DocumentWindow *active = m_documents->activeDocument();
    QWidget *owner = active ? static_cast<QWidget *>(active) : static_cast<QWidget *>(this);
    // The owner is a QPointer and turns null when its window is destroyed, so a new window at the
    // same address is not taken for the old one. It also starts null, so the first call fills the
    // bar.
    if (m_menuOwner == owner)
        return;
    m_menuOwner = owner;
    QMenuBar *bar = menuBar();
    // Only takes the menus off the bar; they live on with their owner and can be put back.
    bar->clear();
    const BuiltMenus &menus = active ? active->menus() : m_frameMenus;
    for (QMenu *m : menus.topMenus)
        bar->addMenu(m);
}

void MainFrame::showFramePart(FrameSwitch which, bool visible)
{
    switch (which) {
    case FrameSwitch::EditToolbar:
        m_toolEdit->setVisible(visible);
        break;
    case FrameSwitch::HtmlToolbar:
        m_toolHtml->setVisible(visible);
        break;
    case FrameSwitch::StatusBar:
        statusBar()->setVisible(visible);
        break;
    }
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    // Taken before the windows go; kept only when the exit goes through.
    const Session::List session = m_site->sessionNow();
    if (m_documents->closeAll()) {
        m_site->saveSession(session);
        event->accept();
    } else {
        // The frame stays open and the session stored earlier is left as it was.
        event->ignore();
    }
}

// Returns true when the key was handled here and must go no further. With two visible menus on F,
// Alt+F opens the first in bar order; with one, or with the second hidden, the result is false and
// Qt handles the key.
bool MainFrame::openMenuByAccessKey(QObject *watched, QEvent *event)
{
    auto *target = qobject_cast<QWidget *>(watched);
    // Keys for dialogs and other windows pass through, and an open popup keeps its own keys.
    if (!target || target->window() != this || QApplication::activePopupWidget())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The modifiers must be Alt alone, so Ctrl+Alt or Shift+Alt with the letter is left to others.
    if (key->modifiers() != Qt::AltModifier || key->key() < Qt::Key_0 || key->key() > Qt::Key_Z)
        return false;
    // In this range Qt's key codes equal the character codes, with letters in upper case, so the
    // menu's access key has to be upper case to match.
    const QChar letter(key->key());
    QList<QAction *> sharing;
    for (QAction *a : menuBar()->actions())
        if (a->isVisible() && AccessKeyMenu::accessKey(a->text()) == letter)
            sharing.append(a);
    // One menu with the key is Qt's own business; several would alternate on each press.
    if (sharing.size() < 2)
        return false;
    // The same stroke comes twice, first as ShortcutOverride and then as KeyPress. Accepting the
    // first keeps Qt's shortcut handling from taking the key; the menu opens on the second only.
    if (event->type() == QEvent::KeyPress)
        menuBar()->setActiveAction(sharing.first());
    event->accept();
    return true;
}

bool MainFrame::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && openMenuByAccessKey(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            updateStatusPanels();
    } else if (event->type() == QEvent::ApplicationActivate) {
        // The lock keys may have been switched while another application had the keyboard.
        updateStatusPanels();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::updateStatusPanels()
{
    // When the state cannot be read, both lock panels are greyed.
    const auto indicators = KeyboardIndicators::read();
    setPanelState(m_panelCaps, indicators && indicators->capsLock);
    setPanelState(m_panelNum, indicators && indicators->numLock);
    DocumentWindow *doc = m_documents ? m_documents->activeDocument() : nullptr;
    // On while typing overwrites; greyed while it inserts and when there is no document.
    setPanelState(m_panelIns, doc && doc->editor()->overwriteMode());
    m_panelDate->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    updateCaretPanel();
}

void MainFrame::updateCaretPanel()
{
    DocumentWindow *doc = m_documents ? m_documents->activeDocument() : nullptr;
    const DocumentFile::Format format = doc ? doc->fileFormat() : DocumentFile::Format();
    m_panelEncoding->setText(doc ? FileType::name(doc->fileType()) + QStringLiteral("  ")
                                       + TextEncoding::displayName(format.encoding, format.bom) + QStringLiteral("  ")
                                       + DocumentFile::lineBreakName(format.lineBreak)
                                 : QString());
    QString position;
    if (doc) {
        position = QStringLiteral("Ln %1, Col %2").arg(doc->editor()->caretLine()).arg(doc->editor()->caretColumn());
        if (const int carets = doc->editor()->extension<MultiCarets>()->count(); carets > 1)
            position += QStringLiteral(", %1 carets").arg(carets);
    }
    m_panelPosition->setText(position);
}

void MainFrame::buildHtmlToolbar()
{
    for (const HtmlCatalogue::ToolButton &b : HtmlCatalogue::toolbar()) {
        // An entry without a key stands for a separator.
        if (b.key.isEmpty()) {
            m_toolHtml->addSeparator();
            continue;
        }
        QAction *a = m_toolHtml->addAction(QIcon(QStringLiteral(":/icons/html/") + b.picture + QStringLiteral(".svg")),
                                           b.tooltip);
        a->setObjectName(b.key);
        a->setToolTip(b.tooltip);
        // Copied because the lambda runs long after the loop's reference has gone.
        const int row = b.row;
        connect(a, &QAction::triggered, this, [this, row] { toolbarCommand(Command::HtmlCatalogue, row); });
    }
}

// Finds the button by the object name set in buildHtmlToolbar, and gives null for an unknown key.
// Separators are searched too and have empty names, so the key must not be empty.
QAction *MainFrame::htmlToolButton(const QString &key) const
{
    for (QAction *a : m_toolHtml->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

void MainFrame::buildEditToolbar()
{
    for (const EditToolButton &b : MenuTables::editToolbar()) {
        const QString key = QString::fromLatin1(b.key);
        if (key.isEmpty()) {
            m_toolEdit->addSeparator();
            continue;
        }
        // The icon's file name is the key in lower case, while the object name keeps the key as
        // written.
        QAction *a =
            m_toolEdit->addAction(QIcon(QStringLiteral(":/icons/edit/") + key.toLower() + QStringLiteral(".svg")),
                                  QString::fromLatin1(b.tooltip));
        a->setObjectName(key);
        const Command command = b.command;
        const int arg = b.arg;
        connect(a, &QAction::triggered, this, [this, command, arg] { toolbarCommand(command, arg); });
    }
}

void MainFrame::toolbarCommand(Command command, int arg)
{
    // Save is called directly because its result decides whether the focus moves.
    if (command == Command::FileSave) {
        // A cancelled Save leaves the focus where it was.
        if (!m_commands->files().saveDocument())
            return;
    } else {
        m_commands->run(command, arg, m_documents->activeDocument());
    }
    // Asked for again, since the command may have opened, closed or switched documents.
    if (DocumentWindow *doc = m_documents->activeDocument())
        doc->editor()->setFocus();
}
