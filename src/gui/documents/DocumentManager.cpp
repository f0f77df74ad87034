/*
 * Creates the document windows of an MDI area, tracks which are open and which have unsaved
 * changes, and arranges, activates and closes them. A window is built and wired in makeWindow(),
 * framed and focused in show(), and given up in released() once it reports that it closed. The
 * registry, keyed by each window's slot, holds the shared state: a window counts as open only
 * while its slot is in use, and activeDocument() and windows() both filter on that. Other code
 * follows along through signals for made, changed, activated and closed windows.
 */
#include "gui/documents/DocumentManager.h"

#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/FrameSwitch.h"
#include "gui/documents/ScreenFont.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/preview/PreviewPane.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <memory>

#include <algorithm>

DocumentManager::DocumentManager(QMdiArea *area, QObject *parent) : QObject(parent), m_area(area)
{
    // The document is looked up afresh rather than taken from the signal, so listeners get null
    // when no open document is current.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { Q_EMIT activeDocumentChanged(activeDocument()); });
}

// Builds a window with its stored switches and connections but does not put it in the area; show()
// does that.
DocumentWindow *DocumentManager::makeWindow()
{
    const int slot = m_registry.findFreeSlot();
    auto *w = new DocumentWindow(m_handler);
    w->setTag(DocumentRegistry::slotTag(slot));

    const SettingsStore &store = SettingsStore::instance();
    using namespace SettingKeys;
    w->setChecked("mnuOptionsUppercase", -1, store.fetchBool(Options, Uppercase, true));
    w->setWordWrap(store.fetchBool(Options, WordWrap, true));
    w->setSyntaxColors(store.fetchBool(Options, SyntaxColors, true));
    w->setLineNumbers(store.fetchBool(Options, LineNumbers, true));
    // The preview's engine loads only for a user who left the pane open, and
    // only once the window is on screen: a view made in a hidden frame
    // would fix the frame's size before it is shown maximised.
    w->setProperty("previewWanted", store.fetchBool(Options, SettingKeys::PreviewPane, false));
    for (FrameSwitch s : FrameSwitches::all)
        w->setChecked("mnuOptionsIndex", FrameSwitches::menuIndex(s),
                      store.fetchBool(Options, FrameSwitches::settingKey(s), true));

    w->setPreviewFollows(store.fetchBool(View, PreviewFollowsCaret, true));
    w->setChecked("mnuViewCheckAccessibility", -1, store.fetchBool(View, CheckAccessibility, true));
    // A page's pane shows the style sheets and scripts it links as they are typed.
    w->setOpenText([this](const QString &path) -> std::optional<QString> {
        // Only an open window with unsaved changes and exactly this path answers with its editor
        // text; otherwise the result is empty.
        for (DocumentWindow *d : windows())
            if (d->filePath() == path && isDirty(d))
                return d->editor()->text();
        return std::nullopt;
    });
    connect(w->editor(), &HtmlEditor::textChanged, this, [this, w] {
        // Marked before the path check, so an untitled document becomes dirty too; it just has no
        // path another page's pane could link to.
        setDirty(w, true);
        if (w->filePath().isEmpty())
            return;
        // Skips this window and panes that are absent or hidden, so typing refreshes only visible
        // previews that link this file.
        for (DocumentWindow *d : windows())
            if (d != w && d->previewPane() && d->previewPane()->isVisible() && d->previewPane()->links(w->filePath()))
                d->previewPane()->linkedChanged(w->filePath());
    });
    // The right button (or the pop-up's keys) brings this window's whole HTML menu, with what the
    // editor's features add for the place above it; its entries run their own commands.
    connect(w->editor(), &HtmlEditor::popupRequested, w, [w](int offset, const QPoint &globalPos) {
        // The pop-up built for this offset is owned here and lives until exec() returns; when
        // there is none, the window's own HTML menu is run and stays with the window.
        const std::unique_ptr<QMenu> menu = w->popupMenu(offset);
        (menu ? menu.get() : w->menus().menu(QStringLiteral("mnuHtml")))->exec(globalPos);
    });
    connect(w, &DocumentWindow::closed, this, &DocumentManager::released);
    connect(w->menus().windowMenu, &QMenu::aboutToShow, this, [this, w] { fillWindowList(w); });
    // With no close query set, every close is allowed. The handler is read at the time of closing,
    // so it may be set after the window is made.
    w->setCloseQuery([this](DocumentWindow *doc) { return !m_closeQuery || m_closeQuery(doc); });
    // Sent before the window has joined the area, so windows() does not list it yet.
    Q_EMIT windowMade(w);
    return w;
}

DocumentWindow *DocumentManager::newDocument()
{
    DocumentWindow *w = makeWindow();
    w->setCaption(DocumentRegistry::untitledCaption(w->slot()));
    applyScreenFont(w->editor());
    show(w);
    // Comes last, so text changes raised while the window was being set up do not leave a new
    // document marked as modified.
    setDirty(w, false);
    return w;
}

QMdiSubWindow *DocumentManager::show(DocumentWindow *w)
{
    QMdiSubWindow *sub = m_area->addSubWindow(w);
    // Closing the frame deletes it together with the document window inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(m_area->window()->windowIcon());
    // Before the frame has its final size (the first document) the screen stands in for it.
    QSize area = m_area->viewport()->size();
    // One short side is enough to reject the area: 390 by 700 fails on width. A screen with 1920
    // by 1040 available then gives 1920 by 880.
    if (area.width() < 400 || area.height() < 300) {
        const QScreen *screen = m_area->screen();
        area = screen ? screen->availableSize() - QSize(0, 160) : QSize(1024, 600);
    }
    const int openBefore = int(windows().size()) - 1; // this window is already in the area
    sub->setGeometry(
        WindowArrangement::newWindowPlace(QRect(QPoint(0, 0), area), qMax(0, openBefore), cascadeStep(sub)));
    // The frame is the connection's context, so caption updates stop when it is destroyed. The
    // caption set before this point is copied by hand below.
    connect(w, &DocumentWindow::captionChanged, sub, [sub, w] { sub->setWindowTitle(w->caption()); });
    sub->setWindowTitle(w->caption());
    sub->show();
    if (w->property("previewWanted").toBool()) {
        // Cleared first so the stored wish opens the pane once only. The timer is bound to the
        // window and does not fire if the window is gone by then.
        w->setProperty("previewWanted", false);
        // After the frame has settled on screen: a native view made while the
        // frame is being shown fixes the frame at its first size.
        QTimer::singleShot(300, w, [w] { w->setPreviewShown(true); });
    }
    m_area->setActiveSubWindow(sub);
    w->editor()->setFocus();
    // Sent in addition to whatever the area's own activation signal triggers, so listeners must
    // cope with hearing of the same document twice.
    Q_EMIT activeDocumentChanged(activeDocument());
    return sub;
}

void DocumentManager::giveKeyboard()
{
    // A modal dialog blocks the frame, so it gets the keyboard and nothing else is touched.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->activateWindow();
        return;
    }
    QWidget *frame = m_area->window();
    // Read before the frame is activated, since activation can move the focus. The editor takes it
    // only if no particular control held it.
    QWidget *placed = frame->focusWidget();
    frame->activateWindow();
    if ((!placed || placed == frame || placed == m_area) && activeDocument())
        activeDocument()->editor()->setFocus();
}

void DocumentManager::setDirty(DocumentWindow *w, bool dirty)
{
    // Runs on every text change, but only a real switch between clean and dirty reaches the
    // registry and the listeners.
    if (m_registry.isDirty(w->slot()) == dirty)
        return;
    m_registry.setDirty(w->slot(), dirty);
    Q_EMIT dirtyChanged(w, dirty);
}

void DocumentManager::activate(DocumentWindow *w)
{
    // The parent is an MDI frame only after show(); before that there is nothing to activate.
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    if (!sub)
        return;
    if (sub->isMinimized())
        sub->showNormal();
    m_area->setActiveSubWindow(sub);
}

DocumentWindow *DocumentManager::activeDocument() const
{
    // The current subwindow, unlike the active one, stays set while another application has the
    // focus.
    QMdiSubWindow *sub = m_area->currentSubWindow();
    auto *w = sub ? qobject_cast<DocumentWindow *>(sub->widget()) : nullptr;
    return w && m_registry.isInUse(w->slot()) ? w : nullptr;
}

QList<DocumentWindow *> DocumentManager::windows() const
{
    QList<DocumentWindow *> out;
    // Creation order keeps the numbers in the Window menu steady, whichever window is in front.
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        auto *w = qobject_cast<DocumentWindow *>(sub->widget());
        if (w && m_registry.isInUse(w->slot()))
            out.append(w);
    }
    return out;
}

bool DocumentManager::closeAll()
{
    const QList<DocumentWindow *> docs = windows();
    // Everyone is asked before anything closes, so a single refusal leaves all windows open. The
    // second loop closes without asking again.
    for (DocumentWindow *w : docs)
        if (m_closeQuery && !m_closeQuery(w))
            return false;
    for (DocumentWindow *w : docs)
        w->closeApproved();
    return true;
}

void DocumentManager::released(DocumentWindow *w)
{
    // The slot is released before the signals go out, so listeners calling windows() or
    // activeDocument() no longer find this window.
    m_registry.release(w->slot());
    Q_EMIT documentClosed(w);
    Q_EMIT activeDocumentChanged(activeDocument());
}

int DocumentManager::cascadeStep(const QWidget *sub) const
{
    // One caption's height, as the classic multiple-document frame steps.
    return qMax(16, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
}

void DocumentManager::applyScreenFont(HtmlEditor *editor) const
{
    editor->setFont(withScreenFont(editor->font(), ScreenFontSetting::load(SettingsStore::instance())));
}

void DocumentManager::fillWindowList(DocumentWindow *owner)
{
    const BuiltMenus &menus = owner->menus();
    QMenu *menu = menus.windowMenu;
    if (!menu || !menus.windowListAnchor)
        return;
    // Entries from the last opening are recognised by their property, which leaves the menu's
    // fixed commands alone. actions() returns a copy, so removing while looping is fine.
    for (QAction *a : menu->actions())
        if (a->property("windowListEntry").toBool())
            menu->removeAction(a), a->deleteLater();

    int n = 0;
    for (DocumentWindow *doc : windows()) {
        ++n;
        QString caption = doc->caption();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The caption is filled in last, so a "%1" within it stays as typed. A third window called
        // "Q&A.html" becomes "&3 Q&&A.html" and shows as "3 Q&A.html".
        auto *a = new QAction(QStringLiteral("&%1 %2").arg(n).arg(caption), menu);
        a->setProperty("windowListEntry", true);
        a->setCheckable(true);
        a->setChecked(doc == activeDocument());
        connect(a, &QAction::triggered, this, [this, doc] { activate(doc); });
        menu->insertAction(menus.windowListAnchor, a);
    }
}

void DocumentManager::arrange(Arrangement arrangement)
{
    QList<QMdiSubWindow *> normal;
    QList<QMdiSubWindow *> minimised;
    // Stacking order runs from the back to the front, so the last entry of each list is the
    // topmost window.
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::StackingOrder))
        (sub->isMinimized() ? minimised : normal).append(sub);
    const QRect area = m_area->viewport()->rect();
    switch (arrangement) {
    case Arrangement::Cascade: {
        // Back to front, so the active window ends on top, last and furthest in.
        if (normal.isEmpty())
            break;
        const auto rects = WindowArrangement::cascade(area, int(normal.size()), cascadeStep(normal.first()));
        for (int i = 0; i < normal.size(); ++i) {
            // A maximised window has to return to its normal state before it can take its place in
            // the arrangement.
            if (normal[i]->isMaximized())
                normal[i]->showNormal();
            normal[i]->setGeometry(rects[i]);
            // Raising in list order rebuilds the same stacking, with the front window raised last.
            normal[i]->raise();
        }
        break;
    }
    case Arrangement::TileHorizontally:
    case Arrangement::TileVertically: {
        // Windows tile in stacking order with the active one first.
        std::reverse(normal.begin(), normal.end());
        const auto rects = arrangement == Arrangement::TileHorizontally
                               ? WindowArrangement::tileHorizontally(area, normal.size())
                               : WindowArrangement::tileVertically(area, normal.size());
        for (int i = 0; i < normal.size(); ++i) {
            if (normal[i]->isMaximized())
                normal[i]->showNormal();
            normal[i]->setGeometry(rects[i]);
        }
        break;
    }
    case Arrangement::ArrangeIcons: {
        if (minimised.isEmpty())
            break;
        // The first minimised window's size sets the grid for all of them, which is why an empty
        // list leaves early. Only positions are applied; each keeps its own size.
        const auto rects = WindowArrangement::arrangeIcons(area, minimised.first()->size(), minimised.size());
        for (int i = 0; i < minimised.size(); ++i)
            minimised[i]->move(rects[i].topLeft());
        break;
    }
    }
}
