#pragma once

#include <QVector>

// Menus are data: each table is a flat list of entries in menu order, with a
// level giving the nesting (0 = a title on the menu bar, 1 = its items,
// 2 = items of a submenu, ...).  The widget layer turns them into QMenus and
// QActions; commands are dispatched by id, never by caption.
enum class Command {
    None,
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    FileClose,
    FilePrint,
    FileRecent, // arg: 1..4
    FileExit,
    EditIndex, // arg: the Edit item's index
    HtmlCatalogue, // arg: index into the HTML catalogue
    InsertTextFile,
    InsertColor,
    InsertDate,
    FastDocument,
    FastFrames,
    FastTag, // arg: 0..3
    OptionsFont,
    OptionsSwitch, // arg: 0 edit toolbar, 1 HTML toolbar, 2 status bar
    OptionsUppercase,
    OptionsWordwrap,
    WindowArrange, // arg: 0 cascade, 1 tile horizontally, 2 tile vertically, 3 arrange icons
    HelpContents,
    HelpOnHelp,
    HelpTips,
    HelpAbout,
};

enum class EntryKind {
    Menu,       // a menu or submenu title
    Item,       // an ordinary command
    Check,      // a command with a check mark
    Separator,
    RecentFile, // one of the recent-file entries, hidden until filled (index 0 is their separator)
    WindowList, // where the list of document windows goes
};

struct MenuEntry {
    int level;
    EntryKind kind;
    const char *name;    // object name, e.g. "mnuFileNew"
    int index;           // control-array index, or -1
    const char *caption; // with & access keys
    const char *shortcut; // portable text, "" for none
    Command command;
    int arg;
};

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
