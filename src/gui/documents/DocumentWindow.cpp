#include "gui/documents/DocumentWindow.h"

#include "core/documents/DocumentRegistry.h"
#include "gui/editor/HtmlEditor.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QVBoxLayout>

DocumentWindow::DocumentWindow(const CommandHandler &handler, QWidget *parent)
    : QWidget(parent), m_editor(new HtmlEditor(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor->widget());
    setFocusProxy(m_editor->widget());

    m_menus = MenuBuilder::build(MenuTables::documentMenus(), this,
                                 [this, handler](const MenuEntry &e) { handler(e, this); });
    setFilePath(QString());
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

int DocumentWindow::slot() const
{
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
    m_approved = true;
    if (parentWidget())
        parentWidget()->close(); // the MDI sub-window, which closes us with it
    else
        close();
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (!m_approved && m_closeQuery && !m_closeQuery(this)) {
        event->ignore();
        return;
    }
    m_approved = true;
    event->accept();
    if (!m_closedEmitted) {
        m_closedEmitted = true;
        Q_EMIT closed(this);
    }
}
