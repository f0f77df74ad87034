#pragma once

#include "core/commands/MenuEntry.h"

#include <QVector>

// One position of the file and edit toolbar; separators have no key.
struct EditToolButton {
    const char *key;
    const char *tooltip;
    Command command;
    int arg;
};

namespace MenuTables {

const QVector<EditToolButton> &editToolbar();

// The frame's own menu bar, shown while no document window is open.
const QVector<MenuEntry> &frameMenus();
// A document window's menu bar; its HTML menu is the catalogue's.
const QVector<MenuEntry> &documentMenus();

} // namespace MenuTables
