#pragma once

#include "core/shell/MenuTables.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// Menus and actions made from one of the menu tables.  Each action's object
// name is the entry's name, with "(index)" for control arrays, so code and
// tests find them by the names the tables use.
struct BuiltMenus {
    QList<QMenu *> topMenus;
    QHash<QString, QAction *> actions;
    QHash<QString, QMenu *> menus;
    QAction *recentFiles[5] = {};
    QMenu *windowMenu = nullptr;
    QAction *windowListAnchor = nullptr;

    QAction *action(const QString &name, int index = -1) const;
    QMenu *menu(const QString &name, int index = -1) const;
};

namespace MenuBuilder {

QString objectName(const char *name, int index);

// Builds the entries of table from position first up to the end of that
// menu subtree (or all of it when first is -1), parented to owner.
BuiltMenus build(const QVector<MenuEntry> &table, QWidget *owner,
                 const std::function<void(const MenuEntry &)> &onTriggered);

} // namespace MenuBuilder
