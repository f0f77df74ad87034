/*
 * Puts one document's editor in a splitter with an optional preview pane, and keeps the document's
 * switches as check marks in its own menus. For switches such as word wrap the mark is the stored
 * state: the setter changes the mark, then tells the editor, and the getter asks the mark. A close
 * runs through closeEvent, which asks the close query unless approval was already given, and then
 * emits closed once.
 */
#include "gui/documents/DocumentWindow.h"

#include "core/documents/DocumentRegistry.h"
#include "core/settings/UserPaths.h"
#include "gui/assist/BracketAutoClose.h"
#include "gui/assist/CodeFolding.h"
#include "gui/assist/ColorSwatches.h"
#include "gui/assist/CompletionAssist.h"
#include "gui/assist/ImagePeek.h"
#include "gui/assist/MultiCarets.h"
#include "gui/assist/PairedTagRename.h"
#include "gui/assist/ProblemMarks.h"
#include "gui/assist/SpellingMarks.h"
#include "gui/assist/TagAutoClose.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/preview/PreviewPane.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

DocumentWindow::DocumentWindow(const CommandHandler &handler, QWidget *parent)
    : QWidget(parent), m_editor(new HtmlEditor(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_editor->widget());
    layout->addWidget(m_splitter);
    setFocusProxy(m_editor->widget());
    // Closing and renaming act on the typed key before the list refreshes from the result.
    // Several carets take the keys first: the aids below then act at one caret, never twice.
    m_editor->addExtension(new MultiCarets(m_editor));
    m_editor->addExtension(new TagAutoClose(m_editor));
    m_editor->addExtension(new BracketAutoClose(m_editor));
    m_editor->addExtension(new PairedTagRename(m_editor));
    // Functions, not values: the menus are built only further down, and setFilePath may change the
    // path later.
    m_editor->addExtension(new CompletionAssist(
        m_editor, [this] { return tagsUppercase(); }, [this] { return filePath(); }));
    m_editor->addExtension(new ProblemMarks(m_editor));
    m_editor->addExtension(new ColorSwatches(m_editor));
    m_editor->addExtension(new SpellingMarks(m_editor));
    m_editor->addExtension(new CodeFolding(m_editor));
    m_editor->addExtension(new ImagePeek(
        m_editor, [this] { return folder(); }, [this] { return siteRoot(); }));

    // The handler is copied into the callback, so a window keeps the one it was made with.
    m_menus = MenuBuilder::build(MenuTables::documentMenus(), this,
                                 [this, handler](const MenuEntry &e) { handler(e, this); });
    // Has to follow the menu build, because it greys the Reopen entry for the empty path.
    setFilePath(QString());
    // One type at a time: the entries show as radio items.
    auto *types = new QActionGroup(this);
    for (int i = 0; i < FileType::Count; ++i)
        if (QAction *a = m_menus.action(QStringLiteral("mnuViewFileTypeIndex"), i))
            types->addAction(a);
    // Sets the mark alone; unlike setFileType it neither tells the editor nor emits formatChanged.
    setChecked("mnuViewFileTypeIndex", int(FileType::Type::Html), true);
    if (const QString why = PreviewPane::unavailableReason(); !why.isEmpty()) {
        if (QAction *preview = m_menus.action(QStringLiteral("mnuViewPreview"))) {
            preview->setEnabled(false);
            preview->setToolTip(why);
        }
    }
}

QString DocumentWindow::folder() const
{
    // Worked out on each call, so a new path counts at once: "/srv/site/a.html" gives "/srv/site".
    return m_filePath.isEmpty() ? UserPaths::home() : QFileInfo(m_filePath).absolutePath();
}

bool DocumentWindow::setPreviewShown(bool on, QString *why)
{
    // The pane is made on the first showing and then kept; hiding only makes it invisible. Hiding
    // before one exists just clears the mark and returns true.
    if (on && !m_preview) {
        // The document's folder, so relative links, images and styles resolve.
        m_preview = PreviewPane::create(
            m_editor, slot(), [this] { return folder(); }, m_splitter, why);
        if (!m_preview) {
            // Without a pane the mark must not stay on. The tooltip gives the reason, or is empty
            // when the caller passed no why.
            setChecked("mnuViewPreview", -1, false);
            if (QAction *preview = m_menus.action(QStringLiteral("mnuViewPreview"))) {
                preview->setEnabled(false);
                preview->setToolTip(why ? *why : QString());
            }
            return false;
        }
        m_preview->setOpenText(m_openText);
        // The mark may have been set before there was a pane, so the new one picks it up here.
        m_preview->setFollowing(isChecked("mnuViewPreviewFollows"));
        m_splitter->addWidget(m_preview);
        m_splitter->setStretchFactor(0, 1);
        m_splitter->setStretchFactor(1, 1);
        // Equal halves of at least 200: a width of 900 gives 450 and 450, while 300 asks for 200
        // and 200, which QSplitter then scales to fit.
        const int half = qMax(200, m_splitter->width() / 2);
        m_splitter->setSizes({half, half});
    }
    setChecked("mnuViewPreview", -1, on);
    if (m_preview) {
        m_preview->setVisible(on);
        if (on)
            m_preview->refresh();
    }
    return true;
}

void DocumentWindow::setPreviewFollows(bool on)
{
    setChecked("mnuViewPreviewFollows", -1, on);
    if (m_preview)
        m_preview->setFollowing(on);
}

FileType::Type DocumentWindow::fileType() const
{
    return m_editor->fileType();
}

void DocumentWindow::setFileType(FileType::Type type)
{
    // Editor and marks are both changed before the signal, so a listener that reads either finds
    // the new type.
    m_editor->setFileType(type);
    for (int i = 0; i < FileType::Count; ++i)
        setChecked("mnuViewFileTypeIndex", i, i == int(type));
    Q_EMIT formatChanged(this);
}

void DocumentWindow::setFilePath(const QString &path)
{
    m_filePath = path;
    if (QMenu *reopen = m_menus.menu(QStringLiteral("mnuViewReopen")))
        reopen->setEnabled(!path.isEmpty());
}

DocumentWindow::~DocumentWindow()
{
    // The menus are parented here, but the menu bar may still show them.
    qDeleteAll(m_menus.topMenus);
}

std::unique_ptr<QMenu> DocumentWindow::popupMenu(int offset)
{
    // Returning early destroys this menu with its unique_ptr. The HTML entries added below are the
    // menu's own actions, not copies, so their marks and greying are shared and they outlive the
    // pop-up.
    auto menu = std::make_unique<QMenu>(this);
    if (!m_editor->addPopupEntries(menu.get(), offset))
        return nullptr;
    menu->addSeparator();
    menu->addActions(m_menus.menu(QStringLiteral("mnuHtml"))->actions());
    return menu;
}

int DocumentWindow::slot() const
{
    // The slot is not stored apart: it is read from the tag, so setTag changes it too.
    return DocumentRegistry::slotFromTag(m_tag);
}

void DocumentWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    Q_EMIT captionChanged(this);
}

bool DocumentWindow::isChecked(const char *name, int index) const
{
    const QAction *a = m_menus.action(QString::fromLatin1(name), index);
    // An entry the menus do not have reads as unchecked, and setChecked passes over it silently.
    return a && a->isChecked();
}

void DocumentWindow::setChecked(const char *name, int index, bool checked)
{
    if (QAction *a = m_menus.action(QString::fromLatin1(name), index))
        a->setChecked(checked);
}

bool DocumentWindow::tagsUppercase() const
{
    return isChecked("mnuOptionsUppercase");
}

bool DocumentWindow::wordWrap() const
{
    return isChecked("mnuOptionsWordwrap");
}

void DocumentWindow::setSyntaxColors(bool on)
{
    setChecked("mnuViewSyntaxColors", -1, on);
    m_editor->setSyntaxColors(on);
}

void DocumentWindow::setLineNumbers(bool on)
{
    setChecked("mnuViewLineNumbers", -1, on);
    m_editor->setLineNumbers(on);
}

void DocumentWindow::setWordWrap(bool wrap)
{
    setChecked("mnuOptionsWordwrap", -1, wrap);
    m_editor->setWordWrap(wrap);
}

void DocumentWindow::closeApproved()
{
    // Must be set before the close, or closeEvent would put the question again.
    m_approved = true;
    if (parentWidget())
        parentWidget()->close(); // the MDI sub-window, which closes us with it
    else
        close();
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    // With no query set the window closes unasked. Once m_approved is true it stays so, and later
    // close events skip the question.
    if (!m_approved && m_closeQuery && !m_closeQuery(this)) {
        event->ignore();
        return;
    }
    m_approved = true;
    event->accept();
    if (!m_closedEmitted) {
        // Set before the signal, so a listener that closes the window again cannot cause a second
        // closed.
        m_closedEmitted = true;
        Q_EMIT closed(this);
    }
}
