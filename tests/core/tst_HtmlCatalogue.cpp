/*
 * Compares the HTML menu tables, and the tag actions their entries point to, with a hand-written
 * list of expected rows. A row is looked up by name and index, its caption and shortcut are
 * compared, and its action is then applied to a sample selection in lower and upper case. Further
 * slots check the number of commands, that no key occurs twice, and the order of the submenus and
 * top-level menus. A change to a menu entry therefore has to be made in the expected rows as well.
 */
#include "core/shell/MenuTables.h"
#include "core/tags/HtmlCatalogue.h"

#include <QSet>
#include <QtTest>

namespace {

// One expected menu entry. Name and index together form the key, since entries such as the six
// headings share a name and differ in the index alone.
struct Expected {
    const char *name;
    // Is -1 for entries that are the sole holder of their name, such as mnuHtmlListItem. Numbering
    // may have gaps: mnuhtmlOtherIndex has no row for 1.
    int index;
    // Compared byte for byte, ampersands included. A single & marks the access key, and && shows a
    // literal ampersand.
    const char *caption;
    // Is "" for entries without a shortcut, which is compared too, so a shortcut added to the menu
    // alone fails the row.
    const char *shortcut;
    const char *lower; // {S} stands for the selection; dialogs have ""
};

// clang-format off
const Expected kCatalogue[] = {
    {"mnuHtmlTopIndex", 0, "&HTML", "", "<html>{S}</html>"},
    {"mnuHtmlTopIndex", 1, "H&ead", "", "<head>{S}</head>"},
    {"mnuHtmlTopIndex", 2, "&Title", "", "<title>{S}</title>"},
    {"mnuHtmlTopIndex", 3, "&Meta", "", "<meta>{S}"},
    {"mnuHtmlTopIndex", 4, "&Body", "", "<body>{S}</body>"},
    {"mnuhtmlFrameIndex", 0, "Frame &Set", "", "<frameset>{S}</frameset>"},
    {"mnuhtmlFrameIndex", 1, "&Frame", "", "<frame src=\"\" name=\"\">{S}"},
    {"mnuhtmlFrameIndex", 2, "&No Frames", "", "<noframes>{S}</noframes>"},
    {"mnuHtmlFormatHeadingIndex", 0, "H&1", "", "<h1>{S}</h1>"},
    {"mnuHtmlFormatHeadingIndex", 1, "H&2", "", "<h2>{S}</h2>"},
    {"mnuHtmlFormatHeadingIndex", 2, "H&3", "", "<h3>{S}</h3>"},
    {"mnuHtmlFormatHeadingIndex", 3, "H&4", "", "<h4>{S}</h4>"},
    {"mnuHtmlFormatHeadingIndex", 4, "H&5", "", "<h5>{S}</h5>"},
    {"mnuHtmlFormatHeadingIndex", 5, "H&6", "", "<h6>{S}</h6>"},
    {"mnuHtmlFormatLogicalFont", -1, "&Font", "", "<font>{S}</font>"},
    {"mnuHtmlFormatLogicalIndex", 0, "&Bold", "Ctrl+B", "<b>{S}</b>"},
    {"mnuHtmlFormatLogicalIndex", 1, "&Italic", "Ctrl+I", "<i>{S}</i>"},
    {"mnuHtmlFormatLogicalIndex", 2, "&Underline", "Ctrl+U", "<u>{S}</u>"},
    {"mnuHtmlFormatLogicalIndex", 3, "&Strikethrough", "", "<strike>{S}</strike>"},
    {"mnuHtmlFormatLogicalIndex", 4, "Su&perscript", "", "<sup>{S}</sup>"},
    {"mnuHtmlFormatLogicalIndex", 5, "S&ubscript", "", "<sub>{S}</sub>"},
    {"mnuHtmlFormatLogicalCenter", -1, "&Center", "", "<center>{S}</center>"},
    {"mnuHtmlFormatPhysicalIndex", 0, "&Address", "", "<address>{S}</address>"},
    {"mnuHtmlFormatPhysicalIndex", 1, "&Big", "", "<big>{S}</big>"},
    {"mnuHtmlFormatPhysicalIndex", 2, "&Citation", "", "<cite>{S}</cite>"},
    {"mnuHtmlFormatPhysicalIndex", 3, "C&ode", "", "<code>{S}</code>"},
    {"mnuHtmlFormatPhysicalIndex", 4, "&Definition", "", "<dfn>{S}</dfn>"},
    {"mnuHtmlFormatPhysicalIndex", 5, "&Emphasized", "", "<em>{S}</em>"},
    {"mnuHtmlFormatPhysicalIndex", 6, "&Keyboard", "", "<kbd>{S}</kbd>"},
    {"mnuHtmlFormatPhysicalIndex", 7, "&Sam&ple", "", "<samp>{S}</samp>"},
    {"mnuHtmlFormatPhysicalIndex", 8, "S&mall", "", "<small>{S}</small>"},
    {"mnuHtmlFormatPhysicalIndex", 9, "&Strong", "", "<strong>{S}</strong>"},
    {"mnuHtmlFormatPhysicalIndex", 10, "&Teletype", "", "<tt>{S}</tt>"},
    {"mnuHtmlFormatPhysicalIndex", 11, "&Variable", "", "<var>{S}</var>"},
    {"mnuHtmlFormatIndex", 0, "Horizontal &Rule", "Ctrl+H", "<hr>{S}"},
    {"mnuHtmlFormatIndex", 1, "&Comment", "", "<!--{S}-->"},
    {"mnuHtmlFormatIndex", 2, "&Line Break", "Ctrl+L", "<br>{S}"},
    {"mnuHtmlFormatIndex", 3, "Para&graph", "", "<p>{S}"},
    {"mnuHtmlFormatIndex", 4, "Pre&Formated", "", "<pre>{S}</pre>"},
    {"mnuHtmlListItem", -1, "&List Item", "", "<li>{S}"},
    {"mnuHtmlListIndex", 0, "&Bulleted", "", "<ul>\r\n<li>{S}\r\n</ul>"},
    {"mnuHtmlListIndex", 1, "&Numbered", "", "<ol>\r\n<li>{S}\r\n</ol>"},
    {"mnuHtmlListIndex", 2, "&Definition", "", "<dl>\r\n<dt>{S}\r\n</dl>"},
    {"mnuHtmlLinkIndex", 0, "Inline &Image...", "", ""},
    {"mnuHtmlLinkIndex", 1, "Remote Hyperlink...", "", ""},
    {"mnuHtmlLinkIndex", 2, "Local Hyperlink...", "", ""},
    {"mnuHtmlLinkIndex", 3, "Target...", "", ""},
    {"mnuHtmlTableIndex", 0, "&Table", "", "<table>{S}</table>"},
    {"mnuHtmlTableIndex", 1, "&Caption", "", "<caption>{S}</caption>"},
    {"mnuHtmlTableIndex", 2, "&Header", "", "<th>{S}</th>"},
    {"mnuHtmlTableIndex", 3, "&Row", "", "<tr>{S}</tr>"},
    {"mnuHtmlTableIndex", 4, "&Data", "", "<td>{S}</td>"},
    {"mnuHtmlFormForm", -1, "&Form", "", "<form action= method=>{S}</form>"},
    {"mnuHtmlFormInputIndex", 0, "&Check Box", "", "<input type=checkbox name= value=>{S}"},
    {"mnuHtmlFormInputIndex", 1, "&Hidden", "", "<input type=hidden name= value=>{S}"},
    {"mnuHtmlFormInputIndex", 2, "&Image", "", "<input type=image src=\"\">{S}"},
    {"mnuHtmlFormInputIndex", 3, "&Password", "", "<input type=password name= size= value=>{S}"},
    {"mnuHtmlFormInputIndex", 4, "&Radio Button", "", "<input type=radio name= value=>{S}"},
    {"mnuHtmlFormInputIndex", 5, "&Reset", "", "<input type=reset>{S}"},
    {"mnuHtmlFormInputIndex", 6, "&Submit", "", "<input type=submit name= value=>{S}"},
    {"mnuHtmlFormInputIndex", 7, "&Text", "", "<input type=text name= size= value=>{S}"},
    {"mnuHtmlFormIndex", 0, "&Select List", "", "<select>\r\n<option>{S}\r\n</select>"},
    {"mnuHtmlFormIndex", 1, "&Options", "", "<option>{S}"},
    {"mnuHtmlFormIndex", 2, "&Text Area", "", "<textarea name= cols= rows=>{S}</textarea>"},
    {"mnuhtmlNetscapeIndex", 0, "&Blink", "", "<blink>{S}</blink>"},
    {"mnuhtmlNetscapeIndex", 1, "&Embed", "", "<embed src=\"\">{S}</embed>"},
    {"mnuhtmlExploreIndex", 0, "Back&Ground Sound", "", "<bgsound src=\"\">{S}"},
    {"mnuhtmlExploreIndex", 1, "&Marquee", "", "<marquee>{S}</marquee>"},
    {"mnuhtmlOtherIndex", 0, "&Base Font", "", "<basefont size=>{S}"},
    {"mnuhtmlOtherEscapeIndex", 0, "<", "", "&lt{S}"},
    {"mnuhtmlOtherEscapeIndex", 1, ">", "", "&gt{S}"},
    {"mnuhtmlOtherEscapeIndex", 2, "&&", "", "&amp{S}"},
    {"mnuhtmlOtherEscapeIndex", 3, "\"", "", "&quot{S}"},
    {"mnuhtmlOtherIndex", 2, "&No Break", "", "<nobr>{S}</nobr>"},
    {"mnuhtmlOtherIndex", 3, "&Script", "", "<script language=\"\">{S}</script>"},
    {"mnuhtmlOtherIndex", 4, "&Word Break", "", "<wbr>{S}"},
    // The Insert menu's fast tags share the rows.
    {"mnuFastTags", 0, "Fast &Remote Hyperlink", "Shift+F1", "<a href=\"\">{S}</a>"},
    {"mnuFastTags", 1, "Fast &Local Hyperlink", "Shift+F2", "<a href=\"#\">{S}</a>"},
    {"mnuFastTags", 2, "Fast &Target", "Shift+F3", "<a name=\"\">{S}</a>"},
    {"mnuFastTags", 3, "Fast &Image", "Shift+F4", "<img src=\"\">{S}"},
};
// clang-format on

const MenuEntry *findEntry(const char *name, int index)
{
    // Both tables are searched, because the mnuFastTags rows are expected in the same list. The
    // names are compared by content, not by pointer, and entries without a command are passed over
    // even if name and index fit. The pointer returned points into the table itself.
    for (const auto *table : {&HtmlCatalogue::menu(), &HtmlCatalogue::fastTags()})
        for (const MenuEntry &e : *table)
            if (e.index == index && QByteArray(e.name) == name && e.command != Command::None)
                return &e;
    // The caller has to check for null before using the entry. everyEntry does so with QVERIFY,
    // which ends that row.
    return nullptr;
}

} // namespace

class TestHtmlCatalogue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyEntry_data()
    {
        // The column holds just the position in kCatalogue, and the test reads the struct from
        // there.
        QTest::addColumn<int>("row");
        // The row count comes from the array itself, so a new element is tested without further
        // changes. Row names look like mnuHtmlTopIndex(0), which makes a failure easy to trace to
        // its entry.
        for (int i = 0; i < int(sizeof(kCatalogue) / sizeof(kCatalogue[0])); ++i)
            QTest::newRow(QByteArray(kCatalogue[i].name) + '(' + QByteArray::number(kCatalogue[i].index) + ')') << i;
    }
    void everyEntry()
    {
        QFETCH(int, row);
        const Expected &x = kCatalogue[row];
        const MenuEntry *e = findEntry(x.name, x.index);
        QVERIFY(e);
        QCOMPARE(QByteArray(e->caption), QByteArray(x.caption));
        QCOMPARE(QByteArray(e->shortcut), QByteArray(x.shortcut));
        // The entry's arg is a position in the list of actions, so entries and actions must be
        // kept in step.
        const TagAction &a = HtmlCatalogue::actions().at(e->arg);
        // An empty string marks a dialog entry. Its action carries the menu index as its argument,
        // such as 2 for "Local Hyperlink...", and the row ends here because there is no markup to
        // compare.
        if (!*x.lower) {
            QCOMPARE(a.op, TagOp::Dialog);
            QCOMPARE(a.arg, x.index);
            return;
        }
        // Capital and small letters are mixed, so changing the case of the selection in either
        // direction would show.
        const QString selection = QStringLiteral("Sel x");
        // The placeholder is still in the text when the upper-case form is made, and {S} is the
        // same in both forms. So "<b>{S}</b>" becomes "<B>{S}</B>" and, once filled, "<B>Sel
        // x</B>".
        const QString lower = QString::fromLatin1(x.lower);
        // Markup is cased as a whole; the selection never.
        const QString upper = lower.toUpper();
        // QString::replace edits in place, so it works on a copy of the constant template.
        QCOMPARE(HtmlCatalogue::apply(a, selection, false).replacement,
                 QString(lower).replace(QStringLiteral("{S}"), selection));
        QCOMPARE(HtmlCatalogue::apply(a, selection, true).replacement,
                 QString(upper).replace(QStringLiteral("{S}"), selection));
    }

    void seventySixCommandsOnce()
    {
        // This is the number of expected rows outside mnuFastTags. With those four, kCatalogue has
        // 80.
        QCOMPARE(HtmlCatalogue::commandCount(), 76);
        QSet<QString> seen;
        for (const MenuEntry &e : HtmlCatalogue::menu()) {
            // Entries without a command, such as submenu titles, are not counted as commands and
            // need no unique key.
            if (e.command == Command::None)
                continue;
            const QString key = QString::fromLatin1(e.name) + QString::number(e.index);
            // The look-up must come before the insert. A repeated key would hide the later entry,
            // because findEntry returns the first one that fits.
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
            QVERIFY2(findEntry(e.name, e.index), e.name);
        }
    }

    void submenusInOrder()
    {
        QStringList titles;
        for (const MenuEntry &e : HtmlCatalogue::menu())
            if (e.kind == EntryKind::Menu)
                titles << QString::number(e.level) + QString::fromLatin1(e.caption);
        // The digit before a caption is its nesting level, so "2&Heading" lies under the nearest
        // "1" before it, "1&Format". The brackets around the list are needed, as the macro would
        // otherwise split its arguments at the commas within the braces.
        QCOMPARE(titles, (QStringList{"0&HTML", "1&Top Level", "1&Frames", "1&Format", "2&Heading", "2&Logical",
                                      "2&Physical", "1&Lists", "1&Hyperlink", "1&Tables", "1&Forms", "2&Input",
                                      "1&Netscape", "1&Explorer", "1&Other", "2&Escape Sequences"}));
    }

    void documentMenusInOrder()
    {
        QStringList titles;
        // Level 0 holds the menu bar titles, and deeper entries are left out of the comparison.
        for (const MenuEntry &e : MenuTables::documentMenus())
            if (e.level == 0)
                titles << QString::fromLatin1(e.caption);
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&HTML", "&Insert", "&Options", "&View", "&Tools", "&Window",
                                      "&Help"}));
        // The list is used again, so the document titles must go first.
        titles.clear();
        for (const MenuEntry &e : MenuTables::frameMenus())
            if (e.level == 0)
                titles << QString::fromLatin1(e.caption);
        QCOMPARE(titles, (QStringList{"&File", "&Help"}));
    }
};

// No application object is created here, so the tables must be usable without one.
QTEST_APPLESS_MAIN(TestHtmlCatalogue)
#include "tst_HtmlCatalogue.moc"
