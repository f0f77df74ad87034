#include "gui/shell/MainFrame.h"

#include "gui/documents/DocumentWindow.h"
#include "core/documents/ScreenFontSetting.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/KeyboardIndicators.h"
#include "gui/platform/Twips.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/WindowArrangement.h"
#include "core/tags/HtmlCatalogue.h"
#include "core/Version.h"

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
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

using namespace SettingKeys;

namespace {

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

const char *const kSwitchKeys[] = {"Edit Toolbar", "HTML Toolbar", "Statusbar"};

} // namespace

MainFrame::MainFrame(QWidget *parent)
    : QMainWindow(parent), m_mdi(new QMdiArea(this)), m_clock(Templates::systemClock()), m_files(*this), m_commands(*this)
{
    setObjectName(QStringLiteral("MdiHtml"));
    setWindowTitle(Product::Name);
    setWindowIcon(QIcon(QStringLiteral(":/icons/html-quendle.svg")));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    m_mdi->setActivationOrder(QMdiArea::CreationOrder);
    setCentralWidget(m_mdi);

    m_toolEdit = addToolBar(QStringLiteral("File ToolBar"));
    m_toolEdit->setObjectName(QStringLiteral("ToolEdit"));
    m_toolEdit->setMovable(false);
    addToolBarBreak();
    m_toolHtml = addToolBar(QStringLiteral("Html ToolBar"));
    m_toolHtml->setObjectName(QStringLiteral("ToolHtml"));
    m_toolHtml->setMovable(false);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("Status1"));
    bar->setSizeGripEnabled(false);
    m_panelText = makePanel(Product::Name + QStringLiteral("  ") + Product::VersionText, bar, false);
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
    m_frameMenus = MenuBuilder::build(MenuTables::frameMenus(), this,
                                      [this](const MenuEntry &e) { runCommand(e, nullptr); });

    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] {
        updateMenuBar();
        updateStatusPanels();
    });


    qApp->installEventFilter(this);
    updateStatusPanels();

    // The frame's restored bounds, grown to what the toolbars need: a
    // window smaller than its minimum is resized again after it is mapped,
    // which undoes the maximised state the frame opens in.
    const QRect restored = Twips::rect(1740, 2160, 3825, 2700);
    updateMenuBar();
    layout()->activate();
    setGeometry(QRect(restored.topLeft(), restored.size().expandedTo(minimumSizeHint())));
}

MainFrame::~MainFrame()
{
    qApp->removeEventFilter(this);
    // The document area goes first, while the frame its signals reach is still whole;
    // left to the base class, closing it would call back into a half-destroyed frame.
    disconnect(m_mdi, nullptr, this, nullptr);
    menuBar()->clear();
    delete m_mdi;
    m_mdi = nullptr;
}

void MainFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_loaded)
        load();
}

void MainFrame::load()
{
    m_loaded = true;
    const QString appDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(appDir);
    m_helpFile = appDir + QStringLiteral("/qd!help.hlp");
    m_registry = DocumentRegistry();
    updateMenuBar();
    bool opened = false;
    for (const QString &path : std::as_const(m_startupFiles)) {
        if (DocumentWindow *w = m_files.openNamedFile(path)) {
            m_files.addRecentFile(path);
            m_registry.setDirty(w->slot(), false);
            opened = true;
        }
    }
    if (!opened)
        newDocument();
}

DocumentWindow *MainFrame::makeDocumentWindow()
{
    const int slot = m_registry.findFreeSlot();
    auto *w = new DocumentWindow([this](const MenuEntry &e, DocumentWindow *origin) { runCommand(e, origin); });
    loadDocumentWindow(w);
    w->setTag(DocumentRegistry::slotTag(slot));
    return w;
}

DocumentWindow *MainFrame::newDocument()
{
    DocumentWindow *w = makeDocumentWindow();
    w->setCaption(DocumentRegistry::untitledCaption(w->slot()));
    applyScreenFont(w->editor());
    showDocument(w);
    m_registry.setDirty(w->slot(), false);
    return w;
}

void MainFrame::loadDocumentWindow(DocumentWindow *w)
{
    const SettingsStore &store = SettingsStore::instance();
    w->setChecked("mnuOptionsUppercase", -1, store.fetchBool(Options, Uppercase, true));
    w->setWordWrap(store.fetchBool(Options, WordWrap, true));
    for (int i = 0; i < 3; ++i) {
        const bool on = store.fetchBool(Options, QString::fromLatin1(kSwitchKeys[i]), true);
        w->setChecked("mnuOptionsIndex", i, on);
        setFrameSwitch(i, on);
    }

    connect(w->editor(), &HtmlEditor::textChanged, this, [this, w] { m_registry.setDirty(w->slot(), true); });
    connect(w->editor(), &HtmlEditor::overwriteModeChanged, this, &MainFrame::updateStatusPanels);
    // The right button pops up this window's whole HTML menu; its entries run their own commands.
    connect(w->editor(), &HtmlEditor::mousePressed, this,
            [w](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &globalPos) {
                if (button == Qt::RightButton)
                    w->menus().menu(QStringLiteral("mnuHtml"))->exec(globalPos);
            });
    connect(w, &DocumentWindow::closed, this, &MainFrame::documentClosed);
    connect(w->menus().windowMenu, &QMenu::aboutToShow, this, [this, w] { fillWindowList(w); });
    connect(w->menus().menu(QStringLiteral("mnuEdit")), &QMenu::aboutToShow, this, [this, w] { m_commands.updateEditMenu(w); });
    m_files.updateRecentFileMenus(w);
    w->setCloseQuery([this](DocumentWindow *doc) { return m_files.saveChangesQuestion(doc); });
}

QMdiSubWindow *MainFrame::showDocument(DocumentWindow *w)
{
    QMdiSubWindow *sub = m_mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    // Before the frame has its final size (the first document) the screen stands in for it.
    QSize area = m_mdi->viewport()->size();
    if (area.width() < 400 || area.height() < 300) {
        const QScreen *screen = this->screen();
        area = screen ? screen->availableSize() - QSize(0, 160) : QSize(1024, 600);
    }
    sub->resize(area.width() * 3 / 4, area.height() * 3 / 4);
    connect(w, &DocumentWindow::captionChanged, sub, [sub, w] { sub->setWindowTitle(w->caption()); });
    sub->setWindowTitle(w->caption());
    sub->show();
    m_mdi->setActiveSubWindow(sub);
    w->editor()->setFocus();
    updateMenuBar();
    return sub;
}

void MainFrame::applyScreenFont(HtmlEditor *editor) const
{
    const ScreenFontSetting s = ScreenFontSetting::load(SettingsStore::instance());
    QFont f = editor->font();
    if (s.name)
        f.setFamily(*s.name);
    if (s.size)
        f.setPointSizeF(*s.size);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    editor->setFont(f);
}

DocumentWindow *MainFrame::activeDocument() const
{
    QMdiSubWindow *sub = m_mdi->currentSubWindow();
    auto *w = sub ? qobject_cast<DocumentWindow *>(sub->widget()) : nullptr;
    if (w && m_registry.isInUse(w->slot()))
        return w;
    return nullptr;
}

QList<DocumentWindow *> MainFrame::documents() const
{
    QList<DocumentWindow *> out;
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        auto *w = qobject_cast<DocumentWindow *>(sub->widget());
        if (w && m_registry.isInUse(w->slot()))
            out.append(w);
    }
    return out;
}

void MainFrame::documentClosed(DocumentWindow *w)
{
    m_registry.release(w->slot());
    if (!m_registry.anyDocumentsLeft()) {
        m_toolHtml->hide();
        m_toolEdit->hide();
    }
    updateMenuBar();
}

void MainFrame::updateMenuBar()
{
    DocumentWindow *active = activeDocument();
    QWidget *owner = active ? static_cast<QWidget *>(active) : static_cast<QWidget *>(this);
    if (m_menuOwner == owner)
        return;
    m_menuOwner = owner;
    QMenuBar *bar = menuBar();
    bar->clear();
    const BuiltMenus &menus = active ? active->menus() : m_frameMenus;
    for (QMenu *m : menus.topMenus)
        bar->addMenu(m);
}

void MainFrame::fillWindowList(DocumentWindow *owner)
{
    const BuiltMenus &menus = owner->menus();
    QMenu *menu = menus.windowMenu;
    if (!menu || !menus.windowListAnchor)
        return;
    for (QAction *a : menu->actions())
        if (a->property("windowListEntry").toBool())
            menu->removeAction(a), a->deleteLater();

    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    int n = 0;
    for (QMdiSubWindow *sub : subs) {
        auto *doc = qobject_cast<DocumentWindow *>(sub->widget());
        if (!doc || !m_registry.isInUse(doc->slot()))
            continue;
        ++n;
        QString caption = doc->caption();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *a = new QAction(QStringLiteral("&%1 %2").arg(n).arg(caption), menu);
        a->setProperty("windowListEntry", true);
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] {
            if (sub->isMinimized())
                sub->showNormal();
            m_mdi->setActiveSubWindow(sub);
        });
        menu->insertAction(menus.windowListAnchor, a);
    }
}

void MainFrame::arrange(int code)
{
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::StackingOrder);
    QList<QMdiSubWindow *> normal;
    QList<QMdiSubWindow *> minimised;
    for (QMdiSubWindow *sub : subs)
        (sub->isMinimized() ? minimised : normal).append(sub);
    const QRect area = m_mdi->viewport()->rect();
    switch (code) {
    case 0:
        m_mdi->cascadeSubWindows();
        break;
    case 1:
    case 2: {
        // Windows tile in stacking order with the active one first.
        std::reverse(normal.begin(), normal.end());
        const auto rects = code == 1 ? WindowArrangement::tileHorizontally(area, normal.size())
                                     : WindowArrangement::tileVertically(area, normal.size());
        for (int i = 0; i < normal.size(); ++i) {
            if (normal[i]->isMaximized())
                normal[i]->showNormal();
            normal[i]->setGeometry(rects[i]);
        }
        break;
    }
    case 3: {
        if (minimised.isEmpty())
            break;
        const QSize icon = minimised.first()->size();
        const auto rects = WindowArrangement::arrangeIcons(area, icon, minimised.size());
        for (int i = 0; i < minimised.size(); ++i)
            minimised[i]->move(rects[i].topLeft());
        break;
    }
    default:
        break;
    }
}

void MainFrame::setFrameSwitch(int index, bool visible)
{
    switch (index) {
    case 0:
        m_toolEdit->setVisible(visible);
        break;
    case 1:
        m_toolHtml->setVisible(visible);
        break;
    case 2:
        statusBar()->setVisible(visible);
        break;
    default:
        break;
    }
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    // Ask every document first; one Cancel keeps them all open.
    const QList<DocumentWindow *> docs = documents();
    for (DocumentWindow *w : docs) {
        if (!m_files.saveChangesQuestion(w)) {
            event->ignore();
            return;
        }
    }
    for (DocumentWindow *w : docs)
        w->closeApproved();
    event->accept();
}

bool MainFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            updateStatusPanels();
    } else if (event->type() == QEvent::ApplicationActivate) {
        updateStatusPanels();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::updateStatusPanels()
{
    const auto indicators = KeyboardIndicators::read();
    setPanelState(m_panelCaps, indicators && indicators->capsLock);
    setPanelState(m_panelNum, indicators && indicators->numLock);
    DocumentWindow *doc = activeDocument();
    setPanelState(m_panelIns, doc && doc->editor()->overwriteMode());
    m_panelDate->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void MainFrame::runCommand(const MenuEntry &e, DocumentWindow *origin)
{
    DocumentWindow *doc = activeDocument();
    switch (e.command) {
    case Command::FileNew:
        newDocument();
        break;
    case Command::FileOpen:
        m_files.openDocument();
        break;
    case Command::FileSave:
        m_files.saveDocument();
        break;
    case Command::FileSaveAs:
        m_files.saveAs();
        break;
    case Command::FileRecent: {
        const BuiltMenus &menus = origin ? origin->menus() : m_frameMenus;
        if (e.arg >= 1 && e.arg <= 4 && menus.recentFiles[e.arg])
            m_files.openRecentFile(menus.recentFiles[e.arg]->data().toString(), origin == nullptr);
        break;
    }
    case Command::FilePrint:
        m_commands.printActiveDocument();
        break;
    case Command::InsertTextFile:
        m_files.insertTextFile();
        break;
    case Command::FileClose:
        if (origin && origin->parentWidget())
            origin->parentWidget()->close();
        break;
    case Command::FileExit:
        close();
        break;
    case Command::HtmlCatalogue:
    case Command::FastTag:
        m_commands.runTagRow(doc, e.arg);
        break;
    case Command::InsertColor:
        m_commands.showColorDialog();
        break;
    case Command::EditIndex:
        m_commands.runEditCommand(doc, e.arg);
        break;
    case Command::OptionsFont:
        m_commands.screenFontCommand();
        break;
    case Command::HelpContents:
        m_commands.showHelp(3);
        break;
    case Command::HelpOnHelp:
        m_commands.showHelp(4);
        break;
    case Command::HelpTips:
        m_commands.showTips();
        break;
    case Command::HelpAbout:
        m_commands.showAbout();
        break;
    case Command::InsertDate:
        if (doc)
            doc->editor()->setSelectedText(Templates::timeDateStamp(m_clock));
        break;
    case Command::FastDocument:
    case Command::FastFrames:
        if (doc) {
            HtmlEditor *ed = doc->editor();
            const bool upper = doc->tagsUppercase();
            ed->setText(e.command == Command::FastDocument ? Templates::fastDocument(ed->text(), upper, m_clock)
                                                           : Templates::fastFrames(ed->text(), upper, m_clock));
        }
        break;
    case Command::OptionsSwitch:
        if (origin && e.arg >= 0 && e.arg < 3) {
            // Checkable actions have flipped their own mark before they trigger.
            const bool on = origin->isChecked("mnuOptionsIndex", e.arg);
            setFrameSwitch(e.arg, on);
            SettingsStore::instance().storeBool(Options, QString::fromLatin1(kSwitchKeys[e.arg]), on);
        }
        break;
    case Command::OptionsUppercase:
        if (origin) {
            const bool on = origin->isChecked("mnuOptionsUppercase");
            SettingsStore::instance().storeBool(Options, Uppercase, on);
        }
        break;
    case Command::OptionsWordwrap:
        if (origin) {
            const bool on = origin->isChecked("mnuOptionsWordwrap");
            origin->setWordWrap(on);
            SettingsStore::instance().storeBool(Options, WordWrap, on);
        }
        break;
    case Command::WindowArrange:
        arrange(e.arg);
        break;
    default:
        break;
    }
}

void MainFrame::buildHtmlToolbar()
{
    for (const HtmlCatalogue::ToolButton &b : HtmlCatalogue::toolbar()) {
        if (b.key.isEmpty()) {
            m_toolHtml->addSeparator();
            continue;
        }
        QAction *a = m_toolHtml->addAction(QIcon(QStringLiteral(":/icons/html/") + b.picture + QStringLiteral(".svg")),
                                           b.tooltip);
        a->setObjectName(b.key);
        a->setToolTip(b.tooltip);
        const QString key = b.key;
        connect(a, &QAction::triggered, this, [this, key] { htmlToolbarClicked(key); });
    }
}

QAction *MainFrame::htmlToolButton(const QString &key) const
{
    for (QAction *a : m_toolHtml->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

void MainFrame::htmlToolbarClicked(const QString &key)
{
    for (const HtmlCatalogue::ToolButton &b : HtmlCatalogue::toolbar())
        if (b.key == key && b.row >= 0)
            m_commands.runTagRow(activeDocument(), b.row);
    if (DocumentWindow *doc = activeDocument())
        doc->editor()->setFocus();
}

void MainFrame::buildEditToolbar()
{
    for (const EditToolButton &b : MenuTables::editToolbar()) {
        const QString key = QString::fromLatin1(b.key);
        if (key.isEmpty()) {
            m_toolEdit->addSeparator();
            continue;
        }
        QAction *a = m_toolEdit->addAction(
            QIcon(QStringLiteral(":/icons/edit/") + key.toLower() + QStringLiteral(".svg")), QString::fromLatin1(b.tooltip));
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { editToolbarClicked(key); });
    }
}

void MainFrame::editToolbarClicked(const QString &key)
{
    for (const EditToolButton &b : MenuTables::editToolbar()) {
        if (key != QLatin1String(b.key))
            continue;
        if (b.command == Command::FileSave) {
            // A cancelled Save leaves the focus where it was.
            if (!m_files.saveDocument())
                return;
        } else {
            runCommand(MenuEntry{1, EntryKind::Item, b.key, -1, b.tooltip, "", b.command, b.arg}, activeDocument());
        }
    }
    if (DocumentWindow *doc = activeDocument())
        doc->editor()->setFocus();
}
