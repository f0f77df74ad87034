/*
 * Turns a flat table of menu entries into nested Qt menus and actions, going through it once in
 * order. An entry's level says where it hangs: a stack of open menus is cut back to that level and
 * its top becomes the parent. What is built is also filed by object name in BuiltMenus, whose
 * lookups form the same string again from a name and an index.
 */
#include "gui/menus/MenuBuilder.h"

#include "gui/editor/HtmlEditor.h"
#include "gui/menus/AccessKeyMenu.h"

#include <QAction>
#include <QMenu>

QAction *BuiltMenus::action(const QString &name, int index) const
{
    return actions.value(MenuBuilder::objectName(name.toLatin1().constData(), index));
}

QMenu *BuiltMenus::menu(const QString &name, int index) const
{
    return menus.value(MenuBuilder::objectName(name.toLatin1().constData(), index));
}

namespace MenuBuilder {

// A negative index means the entry is not part of an array: ("mnuFont", 2) gives "mnuFont(2)",
// ("mnuFont", -1) plain "mnuFont".
QString objectName(const char *name, int index)
{
    QString n = QString::fromLatin1(name);
    if (index >= 0)
        n += QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
    return n;
}

BuiltMenus build(const QVector<MenuEntry> &table, QWidget *owner,
                 const std::function<void(const MenuEntry &)> &onTriggered)
{
    BuiltMenus out;
    QList<QMenu *> stack; // stack[level - 1] is the menu that holds entries of that level
    for (const MenuEntry &e : table) {
        // With a level 0 menu and its level 1 submenu open, the stack holds two; a further level 1
        // entry removes the submenu and lands in the outer menu.
        while (stack.size() > e.level)
            stack.removeLast();
        QMenu *parentMenu = stack.isEmpty() ? nullptr : stack.last();
        const QString name = objectName(e.name, e.index);
        const QString caption = QString::fromLatin1(e.caption);

        if (e.kind == EntryKind::Menu) {
            auto *menu = new AccessKeyMenu(caption, parentMenu ? static_cast<QWidget *>(parentMenu) : owner);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            if (parentMenu)
                parentMenu->addMenu(menu);
            else
                out.topMenus.append(menu);
            out.menus.insert(name, menu);
            if (e.level == 0 && QLatin1String(e.name) == QLatin1String("mnuWindow"))
                out.windowMenu = menu;
            stack.append(menu);
            continue;
        }
        if (!parentMenu)
            continue;
        if (e.kind == EntryKind::WindowList) {
            out.windowListAnchor = parentMenu->addSeparator();
            out.windowListAnchor->setObjectName(name);
            continue;
        }
        QAction *a = nullptr;
        // Index 0 of the recent files is a separator, not a file, and starts hidden like the rest.
        if (e.kind == EntryKind::Separator || (e.kind == EntryKind::RecentFile && e.index == 0)) {
            a = parentMenu->addSeparator();
        } else {
            a = parentMenu->addAction(caption);
            const QKeySequence keys(QString::fromLatin1(e.shortcut), QKeySequence::PortableText);
            if (!keys.isEmpty()) {
                a->setShortcut(keys);
                HtmlEditor::reserveShortcut(keys);
            }
            if (e.kind == EntryKind::Check)
                a->setCheckable(true);
            // The lambda outlives this call, so it holds its own copy of the entry instead of a
            // reference into the table.
            const MenuEntry entry = e;
            QObject::connect(a, &QAction::triggered, owner, [onTriggered, entry] { onTriggered(entry); });
        }
        a->setObjectName(name);
        if (e.kind == EntryKind::RecentFile) {
            a->setVisible(false);
            out.recentFiles[e.index] = a;
        }
        out.actions.insert(name, a);
    }
    return out;
}

} // namespace MenuBuilder
