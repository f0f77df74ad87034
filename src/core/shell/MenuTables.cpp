/*
 * Holds the rows of the menu bars and of the file and edit toolbar as plain tables and joins them
 * into the lists that MenuTables hands out. A menu bar is one flat list in which a row's first
 * number is its depth: 0 heads a menu, 1 is a row in it and 2 a row in the submenu above, so the
 * order of the rows alone decides what belongs where. The File menus are cut in two so that the
 * shared recent-file rows fit between, and the document bar also takes rows from HtmlCatalogue,
 * TextEncoding and FileType. Each list is built on the first call and then shared by reference.
 */
#include "core/shell/MenuTables.h"

#include "core/documents/TextEncoding.h"
#include "core/filetype/FileType.h"

#include "core/tags/HtmlCatalogue.h"

namespace {

constexpr EntryKind M = EntryKind::Menu;
constexpr EntryKind I = EntryKind::Item;
constexpr EntryKind C = EntryKind::Check;
constexpr EntryKind S = EntryKind::Separator;
constexpr EntryKind R = EntryKind::RecentFile;
constexpr EntryKind W = EntryKind::WindowList;

// clang-format off
const MenuEntry kRecentFiles[] = {
    {1, R, "mnuFileArray", 0, "-", "", Command::None, 0},
    {1, R, "mnuFileArray", 1, "RecentFile1", "", Command::FileRecent, 1},
    {1, R, "mnuFileArray", 2, "RecentFile2", "", Command::FileRecent, 2},
    {1, R, "mnuFileArray", 3, "RecentFile3", "", Command::FileRecent, 3},
    {1, R, "mnuFileArray", 4, "RecentFile4", "", Command::FileRecent, 4},
};

// The number after a name tells apart rows that share it, as mnuFileArray 0 to 4 do; a name that
// stands alone usually has -1. This table has to come directly before kRecentFiles, whose rows
// have depth 1 and so fall under the File row opened here.
const MenuEntry kFrameFileHead[] = {
    {0, M, "mnuFile", -1, "&File", "", Command::None, 0},
    {1, I, "mnuFileNew", -1, "&New", "Ctrl+N", Command::FileNew, 0},
    {1, I, "mnuFileOpen", -1, "&Open...", "Ctrl+O", Command::FileOpen, 0},
};
// The recent-file rows bring a divider above them (mnuFileArray 0) but none below, so the tail
// starts with its own.
const MenuEntry kFrameFileTail[] = {
    {1, S, "mnubar1", -1, "-", "", Command::None, 0},
    {1, I, "mnuExit", -1, "&Exit", "", Command::FileExit, 0},
};
// The document bar has its own Help rows at the end of kDocRest, with the same names and commands
// but partly other captions and access letters. A Help command added to one bar does not appear in
// the other.
const MenuEntry kFrameHelp[] = {
    {0, M, "mnuHelp", -1, "&Help", "", Command::None, 0},
    {1, I, "mnuHelpContents", -1, "Contents...", "F1", Command::HelpContents, 0},
    {1, I, "mnuHelpHelp", -1, "&Help On Using Help", "", Command::HelpOnHelp, 0},
    {1, S, "mnuHelpBar1", -1, "-", "", Command::None, 0},
    {1, I, "mnuHelpTips", -1, "HTML Quendle! Tips...", "", Command::HelpTips, 0},
    {1, S, "mnuHelpBar2", -1, "-", "", Command::None, 0},
    {1, I, "mnuHelpAbout", -1, "&About...", "", Command::HelpAbout, 0},
};

// The document's File menu repeats New and Open from the frame's under the same names, and adds
// the commands that need a document. It stops after Print, without a closing divider, because the
// recent-file rows that follow start with one.
const MenuEntry kDocFileHead[] = {
    {0, M, "mnuFile", -1, "&File", "", Command::None, 0},
    {1, I, "mnuFileNew", -1, "&New", "Ctrl+N", Command::FileNew, 0},
    {1, I, "mnuFileOpen", -1, "&Open...", "Ctrl+O", Command::FileOpen, 0},
    {1, I, "mnuFileSave", -1, "&Save", "Ctrl+S", Command::FileSave, 0},
    {1, I, "mnuFileSaveas", -1, "Save &As...", "", Command::FileSaveAs, 0},
    {1, I, "mnuFileClose", -1, "&Close", "", Command::FileClose, 0},
    {1, S, "mnuFileBar1", -1, "-", "", Command::None, 0},
    {1, I, "mnuFilePrint", -1, "&Print", "Ctrl+P", Command::FilePrint, 0},
};
// Exit is named mnuFileExit here and mnuExit in the frame's bar, so code that looks it up by name
// has to know which bar it is in. Both rows carry Command::FileExit.
const MenuEntry kDocFileTail[] = {
    {1, S, "mnuFileBar2", -1, "-", "", Command::None, 0},
    {1, I, "mnuFileExit", -1, "&Exit", "", Command::FileExit, 0},
};
// The key texts after the tab only show the editor's own keys.
const MenuEntry kDocEdit[] = {
    {0, M, "mnuEdit", -1, "&Edit", "", Command::None, 0},
    {1, I, "mnuEditIndex", 0, "&Undo\tCtrl+Z", "", Command::EditUndo, 0},
    {1, S, "mnuEditIndex", 1, "-", "", Command::None, 0},
    {1, I, "mnuEditIndex", 2, "Cu&t\tCtrl+X", "", Command::EditCut, 0},
    {1, I, "mnuEditIndex", 3, "&Copy\tCtrl+C", "", Command::EditCopy, 0},
    {1, I, "mnuEditIndex", 4, "&Paste\tCtrl+V", "", Command::EditPaste, 0},
    {1, I, "mnuEditIndex", 5, "&Delete\tDel", "", Command::EditDelete, 0},
    {1, S, "mnuEditIndex", 6, "-", "", Command::None, 0},
    {1, I, "mnuEditIndex", 7, "&Select All\tCtrl+A", "", Command::EditSelectAll, 0},
    {1, I, "mnuEditIndex", 8, "&Find/Change...", "", Command::EditFind, 0},
};
// Leaves the Insert menu open: the rows of HtmlCatalogue::fastTags() are appended right after
// barInsert2 and continue it. Ctrl+D and Ctrl+F are taken by the two Fast rows, while Find/Change
// in the Edit menu shows no key. No key in the shortcut column occurs twice within the tables of
// one bar, and a new row should keep it so.
const MenuEntry kDocInsertHead[] = {
    {0, M, "mnuInsert", -1, "&Insert", "", Command::None, 0},
    {1, I, "mnuInsertText", -1, "&Text File...", "", Command::InsertTextFile, 0},
    {1, I, "mnuInsertColor", -1, "&Color Code...", "", Command::InsertColor, 0},
    {1, I, "mnuInsertDate", -1, "T&ime/Date", "", Command::InsertDate, 0},
    {1, S, "barInsert1", -1, "-", "", Command::None, 0},
    {1, I, "mnuFastDocument", -1, "Fast &Document", "Ctrl+D", Command::FastDocument, 0},
    {1, I, "mnuFastFrame", -1, "Fast &Frames", "Ctrl+F", Command::FastFrames, 0},
    {1, S, "barInsert2", -1, "-", "", Command::None, 0},
};
// Begins with a depth 0 row, which ends the Insert menu that the fast tags continued. The numbers
// 0, 1 and 2 of mnuOptionsIndex are the values of FrameSwitch, which FrameSwitches::menuIndex()
// casts straight to int: the HTML toolbar is FrameSwitch 1 and mnuOptionsIndex 1. Reordering these
// rows or that enum means changing both. The row mnuViewCheckPage is also an anchor, since
// insertEncodings finds it by name.
const MenuEntry kDocRest[] = {
    {0, M, "mnuOptions", -1, "&Options", "", Command::None, 0},
    {1, I, "mnuOptionsFont", 0, "Screen &Font...", "", Command::OptionsFont, 0},
    {1, S, "barOption3", -1, "-", "", Command::None, 0},
    {1, C, "mnuOptionsIndex", 0, "&File ToolBar", "", Command::OptionsEditToolbar, 0},
    {1, C, "mnuOptionsIndex", 1, "&Html ToolBar", "", Command::OptionsHtmlToolbar, 0},
    {1, C, "mnuOptionsIndex", 2, "&Status Bar", "", Command::OptionsStatusBar, 0},
    {1, S, "baroptions2", -1, "-", "", Command::None, 0},
    {1, C, "mnuOptionsUppercase", -1, "&Uppercase Tags", "", Command::OptionsUppercase, 0},
    {1, C, "mnuOptionsWordwrap", -1, "&Word Wrap", "", Command::OptionsWordwrap, 0},

    // Commands beyond the classic set live here, so the designed menus stay as they are.
    {0, M, "mnuView", -1, "&View", "", Command::None, 0},
    {1, I, "mnuViewGoToLine", -1, "&Go To Line...", "Ctrl+G", Command::ViewGoToLine, 0},
    {1, S, "barViewFold", -1, "-", "", Command::None, 0},
    {1, I, "mnuViewFold", -1, "F&old", "Ctrl+Shift+[", Command::ViewFold, 0},
    {1, I, "mnuViewUnfold", -1, "&Unfold", "Ctrl+Shift+]", Command::ViewUnfold, 0},
    {1, I, "mnuViewFoldAll", -1, "Fold &All", "Ctrl+Alt+[", Command::ViewFoldAll, 0},
    {1, I, "mnuViewUnfoldAll", -1, "Unfold A&ll", "Ctrl+Alt+]", Command::ViewUnfoldAll, 0},
    {1, S, "barView1", -1, "-", "", Command::None, 0},
    {1, C, "mnuViewSyntaxColors", -1, "Syntax &Colors", "", Command::ViewSyntaxColors, 0},
    {1, C, "mnuViewLineNumbers", -1, "Line &Numbers", "", Command::ViewLineNumbers, 0},
    {1, C, "mnuViewPreview", -1, "Pre&view Pane", "Ctrl+F12", Command::ViewPreviewPane, 0},
    {1, C, "mnuViewPreviewFollows", -1, "Preview Follo&ws Caret", "", Command::ViewPreviewFollowsCaret, 0},
    {1, C, "mnuViewFolderPanel", -1, "&Folder Panel", "Ctrl+Shift+E", Command::ViewFolderPanel, 0},
    {1, S, "barView2", -1, "-", "", Command::None, 0},
    {1, I, "mnuViewBrowser", -1, "View in &Browser", "F12", Command::ViewInBrowser, 0},
    {1, I, "mnuViewCheckPage", -1, "Check &Page", "F7", Command::ViewCheckPage, 0},
    {1, C, "mnuViewCheckAccessibility", -1, "Chec&k Accessibility", "", Command::ViewCheckAccessibility, 0},

    {0, M, "mnuTools", -1, "&Tools", "", Command::None, 0},
    {1, I, "mnuToolsExpand", -1, "E&xpand Abbreviation", "Ctrl+E", Command::ToolsExpandAbbreviation, 0},
    {1, I, "mnuToolsWrap", -1, "&Wrap with Abbreviation...", "Ctrl+Shift+W", Command::ToolsWrapAbbreviation, 0},
    {1, I, "mnuToolsEditTag", -1, "&Edit Tag...", "F3", Command::ToolsEditTag, 0},
    {1, M, "mnuToolsTagCase", -1, "Tag &Case", "", Command::None, 0},
    {2, I, "mnuToolsTagUpper", -1, "&Upper Case", "", Command::ToolsTagUpperCase, 0},
    {2, I, "mnuToolsTagLower", -1, "&Lower Case", "", Command::ToolsTagLowerCase, 0},
    {1, S, "barToolsStructure", -1, "-", "", Command::None, 0},
    {1, I, "mnuToolsSelectOuter", -1, "Select O&uter Element", "Ctrl+Shift+A", Command::ToolsSelectOuterElement, 0},
    {1, I, "mnuToolsMatchingTag", -1, "&Go to Matching Tag", "Ctrl+M", Command::ToolsGoToMatchingTag, 0},
    {1, I, "mnuToolsCaretAbove", -1, "Add Caret Abo&ve", "Ctrl+Shift+Alt+Up", Command::ToolsAddCaretAbove, 0},
    {1, I, "mnuToolsCaretBelow", -1, "&Add Caret Below", "Ctrl+Shift+Alt+Down", Command::ToolsAddCaretBelow, 0},
    {1, I, "mnuToolsNextOccurrence", -1, "Select Next &Occurrence", "Ctrl+Shift+D", Command::ToolsSelectNextOccurrence, 0},
    {1, I, "mnuToolsAllOccurrences", -1, "Select All Occurrences", "Ctrl+Shift+L", Command::ToolsSelectAllOccurrences, 0},
    {1, C, "mnuToolsBlockSelection", -1, "Bloc&k Selection", "Ctrl+Shift+B", Command::ToolsBlockSelection, 0},
    {1, S, "barTools1", -1, "-", "", Command::None, 0},
    {1, I, "mnuToolsComplete", -1, "Co&mplete", "Ctrl+Space", Command::ToolsComplete, 0},
    {1, C, "mnuToolsCloseTags", -1, "Close &Tags Automatically", "", Command::ToolsCloseTags, 0},
    {1, C, "mnuToolsCloseBrackets", -1, "Close &Brackets Automatically", "", Command::ToolsCloseBrackets, 0},
    {1, C, "mnuToolsRenamePairs", -1, "&Rename Paired Tags", "", Command::ToolsRenamePairs, 0},
    {1, S, "barTools2", -1, "-", "", Command::None, 0},
    {1, C, "mnuToolsSpelling", -1, "Check &Spelling", "", Command::ToolsCheckSpelling, 0},
    {1, I, "mnuToolsNextMisspelling", -1, "&Next Misspelling", "F8", Command::ToolsNextMisspelling, 0},
    {1, M, "mnuToolsSpellingLanguage", -1, "Spelling &Language", "", Command::None, 0},
    {2, C, "mnuToolsSpellingAutomatic", -1, "&Automatic", "", Command::ToolsSpellingLanguage, -1},
    {1, S, "barTools3", -1, "-", "", Command::None, 0},
    {1, I, "mnuToolsOpenLinked", -1, "O&pen Linked File", "F4", Command::ToolsOpenLinkedFile, 0},
    {1, I, "mnuToolsImageSize", -1, "Update &Image Size", "Ctrl+Shift+I", Command::ToolsUpdateImageSize, 0},
    {1, S, "barTools4", -1, "-", "", Command::None, 0},
    {1, I, "mnuToolsFindInFiles", -1, "Find in &Files...", "Ctrl+Shift+F", Command::ToolsFindInFiles, 0},
    {1, I, "mnuToolsCheckLinks", -1, "C&heck Site Links", "Ctrl+Shift+F7", Command::ToolsCheckSiteLinks, 0},
    {1, C, "mnuToolsReopenDocuments", -1, "Reopen &Documents at Start", "", Command::ToolsReopenDocuments, 0},

    {0, M, "mnuWindow", -1, "&Window", "", Command::None, 0},
    {1, W, "mnuWindowList", -1, "", "", Command::None, 0},
    {1, I, "mnuWindowIndex", 0, "Cascade", "", Command::WindowCascade, 0},
    {1, I, "mnuWindowIndex", 1, "Tile &Horizontally", "", Command::WindowTileHorizontally, 0},
    {1, I, "mnuWindowIndex", 2, "Tile &Vertically", "", Command::WindowTileVertically, 0},
    {1, I, "mnuWindowIndex", 3, "&Arrange Icons", "", Command::WindowArrangeIcons, 0},

    {0, M, "mnuHelp", -1, "&Help", "", Command::None, 0},
    {1, I, "mnuHelpContents", -1, "&Contents...", "F1", Command::HelpContents, 0},
    {1, I, "mnuHelpHelp", -1, "&How To Use Help...", "", Command::HelpOnHelp, 0},
    {1, S, "mnuHelpBar1", -1, "-", "", Command::None, 0},
    {1, I, "mnuHelpTips", -1, "HTML Quendle! &Tips...", "", Command::HelpTips, 0},
    {1, S, "mnuHelpBar2", -1, "-", "", Command::None, 0},
    {1, I, "mnuHelpAbout", -1, "&About...", "", Command::HelpAbout, 0},
};
// clang-format on

// The encodings submenu closes the View menu; its rows come from the encoding table.
void insertEncodings(QVector<MenuEntry> &out)
{
    // The search needs mnuViewCheckPage to be in the list already, so kDocRest must be appended
    // before this runs. If the name were not there, at would end as out.size() and the insertions
    // below would aim past the end of the list.
    qsizetype at = 0;
    while (at < out.size() && qstrcmp(out[at].name, "mnuViewCheckPage") != 0)
        ++at;
    // The new rows are gathered in a list of their own first, so that the loops can append in
    // reading order and the position in out is worked out in one place only.
    QVector<MenuEntry> rows{
        {1, S, "barView3", -1, "-", "", Command::None, 0},
        {1, M, "mnuViewReopen", -1, "Reopen with &Encoding", "", Command::None, 0},
    };
    const auto &choices = TextEncoding::reopenChoices();
    // The place in the encoding table serves twice, as the number of the row's name and as the
    // command's argument: the third choice becomes mnuViewEncoding 2 with argument 2. The argument
    // therefore means something only against the same table in the same order.
    for (int i = 0; i < choices.size(); ++i)
        rows.append({2, I, "mnuViewEncoding", i, choices[i].caption, "", Command::ViewReopenEncoding, i});
    // Depth 1 closes the encoding submenu, so the depth 2 rows that follow belong to File Type.
    rows.append({1, M, "mnuViewFileType", -1, "File &Type", "", Command::None, 0});
    // Each number from 0 to Count - 1 is cast to a FileType::Type, so the enum has to run without
    // gaps and Count has to stay its size. These are check rows, unlike the encodings, as a
    // document has a current type to mark.
    for (int i = 0; i < FileType::Count; ++i)
        rows.append({2, C, "mnuViewFileTypeIndex", i, FileType::traits(FileType::Type(i)).caption, "",
                     Command::ViewFileType, i});
    // The target moves on with i to keep the order. With the anchor at 50, rows 0, 1 and 2 land at
    // 51, 52 and 53; inserting each at 51 would turn them round.
    for (qsizetype i = 0; i < rows.size(); ++i)
        out.insert(at + 1 + i, rows[i]);
}

// Taking the table as a reference to an array lets the compiler deduce its length N, so a row can
// be added to a table without a count to update. A bare pointer would not match.
template <size_t N> void append(QVector<MenuEntry> &out, const MenuEntry (&entries)[N])
{
    for (const auto &e : entries)
        out.append(e);
}

} // namespace

namespace MenuTables {

// Buttons carry the same Command values as the menu rows, so both ways lead to one command. The
// entries with an empty key and Command::None are the gaps between groups, and they count as
// positions: inserting a button or gap shifts the index of everything after it.
const QVector<EditToolButton> &editToolbar()
{
    // Cut, Copy, Paste and Undo feed the editor the same keys as the Edit menu does.
    static const QVector<EditToolButton> buttons{
        {"New", "Start A New File", Command::FileNew, 0},
        {"Open", "Open An Existing File", Command::FileOpen, 0},
        {"Save", "Save The Current Document", Command::FileSave, 0},
        {"", "", Command::None, 0},
        {"Print", "Print The Current Document", Command::FilePrint, 0},
        {"", "", Command::None, 0},
        {"Cut", "Cut", Command::EditCut, 0},
        {"Copy", "Copy", Command::EditCopy, 0},
        {"Paste", "Paste", Command::EditPaste, 0},
        {"Undo", "Undo", Command::EditUndo, 0},
        {"", "", Command::None, 0},
        {"Find", "Find/Change Text In The Current Document", Command::EditFind, 0},
        {"Color", "Insert A Color Code", Command::InsertColor, 0},
        {"Tips", "HTML Quendle! Tips", Command::HelpTips, 0},
        {"", "", Command::None, 0},
        {"Help", "Open The Help File", Command::HelpContents, 0},
    };
    return buttons;
}

const QVector<MenuEntry> &frameMenus()
{
    // A function-local static is initialised once, even when threads race for the first call, and
    // the reference stays valid until the program ends. Callers share this one list and must copy
    // it to change anything.
    static const QVector<MenuEntry> entries = [] {
        QVector<MenuEntry> out;
        append(out, kFrameFileHead);
        append(out, kRecentFiles);
        append(out, kFrameFileTail);
        append(out, kFrameHelp);
        return out;
    }();
    return entries;
}

// The order of the calls below is the order of the menus on screen, and each piece relies on the
// depth the previous one left open.
const QVector<MenuEntry> &documentMenus()
{
    static const QVector<MenuEntry> entries = [] {
        QVector<MenuEntry> out;
        append(out, kDocFileHead);
        append(out, kRecentFiles);
        append(out, kDocFileTail);
        append(out, kDocEdit);
        // Falls between the last Edit row and the depth 0 row that opens Insert.
        out += HtmlCatalogue::menu();
        append(out, kDocInsertHead);
        out += HtmlCatalogue::fastTags();
        append(out, kDocRest);
        // Has to come last, because it searches the joined list for a row that kDocRest brings.
        insertEncodings(out);
        return out;
    }();
    return entries;
}

} // namespace MenuTables
