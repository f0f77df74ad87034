#pragma once

#include "core/commands/MenuEntry.h"

#include <QString>
#include <QVector>

// What a tag command does with the selection.
enum class TagOp {
    None,    // a submenu title or separator
    Open,    // "<T>" + S
    Wrap,    // "<T>" + S + "</T>"
    Pair,    // "<O>" + S + "</C>"
    Comment, // "<!--" + S + "-->"
    List,    // list tag in text, item tag in close
    DefinitionList,
    Escape, // entity in text
    Dialog, // opens the link/image dialog numbered by arg
};

struct TagAction {
    TagOp op;
    QString text;
    QString close;
    int arg = -1;
};

// The HTML menu: one table from which the menu bar's HTML menu, the tag
// pop-up and the HTML toolbar are built, and whose rows the fast tags share.
namespace HtmlCatalogue {

// The "&HTML" menu, its submenus and entries; each command entry carries
// Command::HtmlCatalogue with its row in actions() as arg.
const QVector<MenuEntry> &menu();
// The Insert menu's fast tags, rows in the same actions().
const QVector<MenuEntry> &fastTags();
const QVector<TagAction> &actions();

// The row of the entry with this name and control-array index (-1 for none).
int rowOf(const char *name, int index = -1);

// Number of entries that are commands (not submenus or separators).
int commandCount();

// One position of the HTML toolbar; separators have an empty key.
struct ToolButton {
    QString key;
    QString tooltip;
    QString picture; // resource name of its picture
    int row = -1;    // the catalogue row whose command the button runs
};
const QVector<ToolButton> &toolbar();

struct Result {
    QString replacement;
    bool definitionMismatch = false;
};
// The text that replaces the selection; not meaningful for Dialog rows.
Result apply(const TagAction &action, const QString &selection, bool uppercase);

} // namespace HtmlCatalogue
