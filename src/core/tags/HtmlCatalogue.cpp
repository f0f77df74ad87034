/*
 * Keeps one static table of tag commands and derives the menus, the toolbar and the text edits
 * from it. A command is known by its position in that table: menu() and fastTags() put the
 * position in their Item entries, toolbar() looks it up by name and index, and actions() holds one
 * action per row at the same position. The number a chosen entry carries therefore indexes
 * actions(), and the action found there goes to apply() with the selection. Each derived list is
 * built on first use and not changed afterwards.
 */
#include "core/tags/HtmlCatalogue.h"

#include "core/tags/ListBuilder.h"
#include "core/tags/TagBuilder.h"

#include <cstring>

namespace {

// One line of the table, serving both sides: level to shortcut describe the menu entry, op to
// close describe the edit. Everything is a plain literal, so the table needs no QString until the
// lists are built from it.
struct Row {
    // Depth in the menu tree. There is no link to the parent, so the order of the rows matters: an
    // entry belongs to the nearest row above it with a smaller level, as H1 (3) does to Heading
    // (2), Format (1) and HTML (0).
    int level;
    EntryKind kind;
    // Not unique: the entries of a control array share it and differ by index, so a lookup needs
    // both.
    const char *name;
    // Place in the control array, or -1 for an entry that stands alone. It is not the row number:
    // Bold has index 0 but is row 22.
    int index;
    // A single & marks the access key in Qt's manner, and "&&" stands for a literal ampersand.
    const char *caption;
    const char *shortcut;
    TagOp op;
    // What goes between the angle brackets, attributes included, for Open and Pair; the bare tag
    // for Wrap; the list tag for List; the entity for Escape.
    const char *text;
    // Used by Pair and List only. Pair needs it because an end tag cannot repeat the attributes:
    // "form action= method=" opens the element and "form" closes it. For List it is the item tag.
    const char *close;
};

constexpr EntryKind M = EntryKind::Menu;
constexpr EntryKind I = EntryKind::Item;
constexpr EntryKind S = EntryKind::Separator;

// clang-format off
const Row kRows[] = {
    {0, M, "mnuHtml", -1, "&HTML", "", TagOp::None, "", ""},

    {1, M, "mnuHtmlTop", -1, "&Top Level", "", TagOp::None, "", ""},
    {2, I, "mnuHtmlTopIndex", 0, "&HTML", "", TagOp::Wrap, "html", ""},
    {2, I, "mnuHtmlTopIndex", 1, "H&ead", "", TagOp::Wrap, "head", ""},
    {2, I, "mnuHtmlTopIndex", 2, "&Title", "", TagOp::Wrap, "title", ""},
    {2, I, "mnuHtmlTopIndex", 3, "&Meta", "", TagOp::Open, "meta", ""},
    {2, I, "mnuHtmlTopIndex", 4, "&Body", "", TagOp::Wrap, "body", ""},

    {1, M, "mnuhtmlFrame", -1, "&Frames", "", TagOp::None, "", ""},
    {2, I, "mnuhtmlFrameIndex", 0, "Frame &Set", "", TagOp::Wrap, "frameset", ""},
    {2, I, "mnuhtmlFrameIndex", 1, "&Frame", "", TagOp::Open, "frame src=\"\" name=\"\"", ""},
    {2, I, "mnuhtmlFrameIndex", 2, "&No Frames", "", TagOp::Wrap, "noframes", ""},

    {1, M, "mnuHtmlFormat", -1, "&Format", "", TagOp::None, "", ""},
    {2, M, "mnuHtmlFormatHeading", -1, "&Heading", "", TagOp::None, "", ""},
    {3, I, "mnuHtmlFormatHeadingIndex", 0, "H&1", "", TagOp::Wrap, "h1", ""},
    {3, I, "mnuHtmlFormatHeadingIndex", 1, "H&2", "", TagOp::Wrap, "h2", ""},
    {3, I, "mnuHtmlFormatHeadingIndex", 2, "H&3", "", TagOp::Wrap, "h3", ""},
    {3, I, "mnuHtmlFormatHeadingIndex", 3, "H&4", "", TagOp::Wrap, "h4", ""},
    {3, I, "mnuHtmlFormatHeadingIndex", 4, "H&5", "", TagOp::Wrap, "h5", ""},
    {3, I, "mnuHtmlFormatHeadingIndex", 5, "H&6", "", TagOp::Wrap, "h6", ""},
    {2, M, "mnuHtmlFormatLogical", -1, "&Logical", "", TagOp::None, "", ""},
    {3, I, "mnuHtmlFormatLogicalFont", -1, "&Font", "", TagOp::Wrap, "font", ""},
    {3, S, "barHtmlFormatLogical1", -1, "-", "", TagOp::None, "", ""},
    {3, I, "mnuHtmlFormatLogicalIndex", 0, "&Bold", "Ctrl+B", TagOp::Wrap, "b", ""},
    {3, I, "mnuHtmlFormatLogicalIndex", 1, "&Italic", "Ctrl+I", TagOp::Wrap, "i", ""},
    {3, I, "mnuHtmlFormatLogicalIndex", 2, "&Underline", "Ctrl+U", TagOp::Wrap, "u", ""},
    {3, I, "mnuHtmlFormatLogicalIndex", 3, "&Strikethrough", "", TagOp::Wrap, "strike", ""},
    {3, I, "mnuHtmlFormatLogicalIndex", 4, "Su&perscript", "", TagOp::Wrap, "sup", ""},
    {3, I, "mnuHtmlFormatLogicalIndex", 5, "S&ubscript", "", TagOp::Wrap, "sub", ""},
    {3, S, "barHtmlFormatLogical2", -1, "-", "", TagOp::None, "", ""},
    {3, I, "mnuHtmlFormatLogicalCenter", -1, "&Center", "", TagOp::Wrap, "center", ""},
    {2, M, "mnuHtmlFormatPhysical", -1, "&Physical", "", TagOp::None, "", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 0, "&Address", "", TagOp::Wrap, "address", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 1, "&Big", "", TagOp::Wrap, "big", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 2, "&Citation", "", TagOp::Wrap, "cite", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 3, "C&ode", "", TagOp::Wrap, "code", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 4, "&Definition", "", TagOp::Wrap, "dfn", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 5, "&Emphasized", "", TagOp::Wrap, "em", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 6, "&Keyboard", "", TagOp::Wrap, "kbd", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 7, "&Sam&ple", "", TagOp::Wrap, "samp", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 8, "S&mall", "", TagOp::Wrap, "small", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 9, "&Strong", "", TagOp::Wrap, "strong", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 10, "&Teletype", "", TagOp::Wrap, "tt", ""},
    {3, I, "mnuHtmlFormatPhysicalIndex", 11, "&Variable", "", TagOp::Wrap, "var", ""},
    {2, S, "barHtmlFormat1", -1, "-", "", TagOp::None, "", ""},
    {2, I, "mnuHtmlFormatIndex", 0, "Horizontal &Rule", "Ctrl+H", TagOp::Open, "hr", ""},
    {2, I, "mnuHtmlFormatIndex", 1, "&Comment", "", TagOp::Comment, "", ""},
    {2, I, "mnuHtmlFormatIndex", 2, "&Line Break", "Ctrl+L", TagOp::Open, "br", ""},
    {2, I, "mnuHtmlFormatIndex", 3, "Para&graph", "", TagOp::Open, "p", ""},
    {2, I, "mnuHtmlFormatIndex", 4, "Pre&Formated", "", TagOp::Wrap, "pre", ""},

    {1, M, "mnuHtmlList", -1, "&Lists", "", TagOp::None, "", ""},
    {2, I, "mnuHtmlListItem", -1, "&List Item", "", TagOp::List, "", "li"},
    {2, S, "barmnuHtmlList1", -1, "-", "", TagOp::None, "", ""},
    {2, I, "mnuHtmlListIndex", 0, "&Bulleted", "", TagOp::List, "ul", "li"},
    {2, I, "mnuHtmlListIndex", 1, "&Numbered", "", TagOp::List, "ol", "li"},
    {2, I, "mnuHtmlListIndex", 2, "&Definition", "", TagOp::DefinitionList, "", ""},

    {1, M, "mnuFileLink", -1, "&Hyperlink", "", TagOp::None, "", ""},
    {2, I, "mnuHtmlLinkIndex", 0, "Inline &Image...", "", TagOp::Dialog, "", ""},
    {2, I, "mnuHtmlLinkIndex", 1, "Remote Hyperlink...", "", TagOp::Dialog, "", ""},
    {2, I, "mnuHtmlLinkIndex", 2, "Local Hyperlink...", "", TagOp::Dialog, "", ""},
    {2, I, "mnuHtmlLinkIndex", 3, "Target...", "", TagOp::Dialog, "", ""},

    {1, M, "mnuHtmlTable", -1, "&Tables", "", TagOp::None, "", ""},
    {2, I, "mnuHtmlTableIndex", 0, "&Table", "", TagOp::Wrap, "table", ""},
    {2, I, "mnuHtmlTableIndex", 1, "&Caption", "", TagOp::Wrap, "caption", ""},
    {2, I, "mnuHtmlTableIndex", 2, "&Header", "", TagOp::Wrap, "th", ""},
    {2, I, "mnuHtmlTableIndex", 3, "&Row", "", TagOp::Wrap, "tr", ""},
    {2, I, "mnuHtmlTableIndex", 4, "&Data", "", TagOp::Wrap, "td", ""},

    {1, M, "mnuHtmlForm", -1, "&Forms", "", TagOp::None, "", ""},
    {2, I, "mnuHtmlFormForm", -1, "&Form", "", TagOp::Pair, "form action= method=", "form"},
    {2, M, "mnuHtmlFormInput", -1, "&Input", "", TagOp::None, "", ""},
    {3, I, "mnuHtmlFormInputIndex", 0, "&Check Box", "", TagOp::Open, "input type=checkbox name= value=", ""},
    {3, I, "mnuHtmlFormInputIndex", 1, "&Hidden", "", TagOp::Open, "input type=hidden name= value=", ""},
    {3, I, "mnuHtmlFormInputIndex", 2, "&Image", "", TagOp::Open, "input type=image src=\"\"", ""},
    {3, I, "mnuHtmlFormInputIndex", 3, "&Password", "", TagOp::Open, "input type=password name= size= value=", ""},
    {3, I, "mnuHtmlFormInputIndex", 4, "&Radio Button", "", TagOp::Open, "input type=radio name= value=", ""},
    {3, I, "mnuHtmlFormInputIndex", 5, "&Reset", "", TagOp::Open, "input type=reset", ""},
    {3, I, "mnuHtmlFormInputIndex", 6, "&Submit", "", TagOp::Open, "input type=submit name= value=", ""},
    {3, I, "mnuHtmlFormInputIndex", 7, "&Text", "", TagOp::Open, "input type=text name= size= value=", ""},
    {2, I, "mnuHtmlFormIndex", 0, "&Select List", "", TagOp::List, "select", "option"},
    {2, I, "mnuHtmlFormIndex", 1, "&Options", "", TagOp::List, "", "option"},
    {2, I, "mnuHtmlFormIndex", 2, "&Text Area", "", TagOp::Pair, "textarea name= cols= rows=", "textarea"},

    {1, M, "mnuhtmlNetscape", -1, "&Netscape", "", TagOp::None, "", ""},
    {2, I, "mnuhtmlNetscapeIndex", 0, "&Blink", "", TagOp::Wrap, "blink", ""},
    {2, I, "mnuhtmlNetscapeIndex", 1, "&Embed", "", TagOp::Pair, "embed src=\"\"", "embed"},

    {1, M, "mnuhtmlExplore", -1, "&Explorer", "", TagOp::None, "", ""},
    {2, I, "mnuhtmlExploreIndex", 0, "Back&Ground Sound", "", TagOp::Open, "bgsound src=\"\"", ""},
    {2, I, "mnuhtmlExploreIndex", 1, "&Marquee", "", TagOp::Wrap, "marquee", ""},

    {1, M, "mnuHtmlOther", -1, "&Other", "", TagOp::None, "", ""},
    {2, I, "mnuhtmlOtherIndex", 0, "&Base Font", "", TagOp::Open, "basefont size=", ""},
    {2, M, "mnuhtmlOtherIndex", 1, "&Escape Sequences", "", TagOp::None, "", ""},
    {3, I, "mnuhtmlOtherEscapeIndex", 0, "<", "", TagOp::Escape, "&lt", ""},
    {3, I, "mnuhtmlOtherEscapeIndex", 1, ">", "", TagOp::Escape, "&gt", ""},
    {3, I, "mnuhtmlOtherEscapeIndex", 2, "&&", "", TagOp::Escape, "&amp", ""},
    {3, I, "mnuhtmlOtherEscapeIndex", 3, "\"", "", TagOp::Escape, "&quot", ""},
    {2, I, "mnuhtmlOtherIndex", 2, "&No Break", "", TagOp::Wrap, "nobr", ""},
    {2, I, "mnuhtmlOtherIndex", 3, "&Script", "", TagOp::Pair, "script language=\"\"", "script"},
    {2, I, "mnuhtmlOtherIndex", 4, "&Word Break", "", TagOp::Open, "wbr", ""},

    // The Insert menu's fast tags share the rows, not the HTML menu.
    {1, I, "mnuFastTags", 0, "Fast &Remote Hyperlink", "Shift+F1", TagOp::Pair, "a href=\"\"", "a"},
    {1, I, "mnuFastTags", 1, "Fast &Local Hyperlink", "Shift+F2", TagOp::Pair, "a href=\"#\"", "a"},
    {1, I, "mnuFastTags", 2, "Fast &Target", "Shift+F3", TagOp::Pair, "a name=\"\"", "a"},
    {1, I, "mnuFastTags", 3, "Fast &Image", "Shift+F4", TagOp::Open, "img src=\"\"", ""},
};
// clang-format on

constexpr int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));

// The name alone separates the two menus. A fast tag row under another name would show up in the
// HTML menu and be missing from fastTags().
bool isFastTag(const Row &r)
{
    return std::strcmp(r.name, "mnuFastTags") == 0;
}

// `row` must be the position in kRows, not the position in the list being filled, because the
// entry's consumer uses it to index actions().
MenuEntry toEntry(const Row &r, int row)
{
    // Submenu titles and separators do occupy rows in the table, but they get Command::None and
    // -1, so they can never run the action stored at their position.
    const bool command = r.kind == EntryKind::Item;
    return MenuEntry{r.level,
                     r.kind,
                     r.name,
                     r.index,
                     r.caption,
                     r.shortcut,
                     command ? (isFastTag(r) ? Command::FastTag : Command::HtmlCatalogue) : Command::None,
                     command ? row : -1};
}

} // namespace

namespace HtmlCatalogue {

// Leaves out the fast tags but keeps the table's numbering and order. Headings and separators stay
// in, since the levels and grouping of the entries depend on them.
const QVector<MenuEntry> &menu()
{
    static const QVector<MenuEntry> entries = [] {
        QVector<MenuEntry> out;
        for (int i = 0; i < kRowCount; ++i)
            if (!isFastTag(kRows[i]))
                out.append(toEntry(kRows[i], i));
        return out;
    }();
    return entries;
}

// Positions in this list differ from the rows its entries carry: entry 0 here is row 96, the first
// one after the HTML menu. Use the carried number, not the list position, to reach the action.
const QVector<MenuEntry> &fastTags()
{
    static const QVector<MenuEntry> entries = [] {
        QVector<MenuEntry> out;
        for (int i = 0; i < kRowCount; ++i)
            if (isFastTag(kRows[i]))
                out.append(toEntry(kRows[i], i));
        return out;
    }();
    return entries;
}

// One action for every row, with headings, separators and fast tags included. Skipping the rows
// that do nothing would shift all later positions and make the entries and buttons run the wrong
// action.
const QVector<TagAction> &actions()
{
    static const QVector<TagAction> rows = [] {
        QVector<TagAction> out;
        // Dialog rows are numbered in table order, apart from their row numbers: Inline Image gets
        // 0, Remote Hyperlink 1, Local Hyperlink 2 and Target 3. Reordering those rows, or adding
        // a Dialog row before them, changes which number each one passes on. Other actions keep
        // arg at -1.
        int dialog = 0;
        for (const Row &r : kRows) {
            TagAction a{r.op, QString::fromLatin1(r.text), QString::fromLatin1(r.close)};
            if (r.op == TagOp::Dialog)
                a.arg = dialog++;
            out.append(a);
        }
        return out;
    }();
    return rows;
}

// Compares both keys, with the name case-sensitive, and returns the first match:
// "mnuHtmlFormatHeadingIndex" with 0 gives row 13. The kind is not checked, so a submenu can be
// found too, such as "mnuhtmlOtherIndex" with 1, the Escape Sequences title.
int rowOf(const char *name, int index)
{
    for (int i = 0; i < kRowCount; ++i)
        if (kRows[i].index == index && std::strcmp(kRows[i].name, name) == 0)
            return i;
    return -1;
}

// Counts from menu(), so the fast tags are left out along with the titles and separators: of its
// 96 entries, 16 are submenus and 4 are separators, which leaves 76.
int commandCount()
{
    int n = 0;
    for (const MenuEntry &e : menu())
        if (e.command == Command::HtmlCatalogue)
            ++n;
    return n;
}

// Buttons name their command by the menu entry's name and index instead of a row number, so rows
// can be inserted in the table without touching this list. Renaming or renumbering an entry does
// need the same change here.
const QVector<ToolButton> &toolbar()
{
    // key, tooltip and picture are copied to the button; name and index serve only to find its row
    // and are not kept.
    struct Spec {
        const char *key, *tooltip, *picture, *name;
        int index;
    };
    // clang-format off
    static const Spec specs[] = {
        {"Head1", "Header 1", "head1", "mnuHtmlFormatHeadingIndex", 0},
        {"Head2", "Header 2", "head2", "mnuHtmlFormatHeadingIndex", 1},
        {"Head3", "Header 3", "head3", "mnuHtmlFormatHeadingIndex", 2},
        {"", "", "", "", -1},
        {"Bold", "Bold", "bold", "mnuHtmlFormatLogicalIndex", 0},
        {"Italic", "Italic", "italic", "mnuHtmlFormatLogicalIndex", 1},
        {"Underline", "Underline", "underline", "mnuHtmlFormatLogicalIndex", 2},
        {"Center", "Center", "center", "mnuHtmlFormatLogicalCenter", -1},
        {"", "", "", "", -1},
        {"Hr", "Hotizontal Rule", "hr", "mnuHtmlFormatIndex", 0},
        {"Comment", "Comment", "comment", "mnuHtmlFormatIndex", 1},
        {"Break", "Line Break", "break", "mnuHtmlFormatIndex", 2},
        {"Paragraph", "Paragraph", "paragraph", "mnuHtmlFormatIndex", 3},
        {"", "", "", "", -1},
        {"ListItem", "List Item", "listitem", "mnuHtmlListItem", -1},
        {"Number", "Numbered List", "number", "mnuHtmlListIndex", 1},
        {"Bullet", "Buleted List", "bullet", "mnuHtmlListIndex", 0},
        {"Definition", "Definition List", "definition", "mnuHtmlListIndex", 2},
        {"", "", "", "", -1},
        {"Image", "Inline Image", "image", "mnuHtmlLinkIndex", 0},
        {"Remote", "Remote Hyperlink", "remote", "mnuHtmlLinkIndex", 1},
        {"Locallink", "Local Hyperlink", "locallink", "mnuHtmlLinkIndex", 2},
        {"Target", "Target", "target", "mnuHtmlLinkIndex", 3},
    };
    // clang-format on
    static const QVector<ToolButton> buttons = [] {
        QVector<ToolButton> out;
        for (const Spec &s : specs) {
            ToolButton b{QString::fromLatin1(s.key), QString::fromLatin1(s.tooltip), QString::fromLatin1(s.picture)};
            // Separators skip the lookup and keep row at -1. A name or index that matches nothing
            // gives -1 as well, so the key is what tells a separator from a button.
            if (*s.key)
                b.row = rowOf(s.name, s.index);
            out.append(b);
        }
        return out;
    }();
    return buttons;
}

// Computes the replacement only; putting it into the document is left to the caller. With an empty
// selection the markup is still produced, around nothing.
Result apply(const TagAction &a, const QString &selection, bool uppercase)
{
    // There is no default case, so a compiler that checks enum switches can point here when a
    // TagOp is added.
    switch (a.op) {
    case TagOp::Open:
        return {TagBuilder::insertOpenTag(selection, a.text, uppercase)};
    case TagOp::Wrap:
        return {TagBuilder::wrapInTag(selection, a.text, uppercase)};
    case TagOp::Pair:
        // For row 67 and the selection "x" in lower case this gives "<form action=
        // method=>x</form>".
        return {TagBuilder::wrapInTagPair(selection, a.text, a.close, uppercase)};
    case TagOp::Comment:
        return {TagBuilder::comment(selection)};
    case TagOp::List:
        return {ListBuilder::wrapInList(selection, a.text, a.close, uppercase)};
    case TagOp::DefinitionList: {
        // The only operation that can report a mismatch; the others leave definitionMismatch
        // false. The text is complete either way, so the flag is a warning and not a failure.
        const auto dl = ListBuilder::wrapInDefinitionList(selection, uppercase);
        return {dl.text, dl.mismatch};
    }
    case TagOp::Escape:
        return {TagBuilder::escapeSequence(selection, a.text, uppercase)};
    // Neither edits text here: the selection comes back unchanged. For a Dialog row the caller has
    // to go by the action's arg instead.
    case TagOp::None:
    case TagOp::Dialog:
        break;
    }
    return {selection};
}

} // namespace HtmlCatalogue
