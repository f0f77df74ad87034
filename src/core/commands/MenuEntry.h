#pragma once

// Menus are data: each table is a flat list of entries in menu order, with a
// level giving the nesting (0 = a title on the menu bar, 1 = its items,
// 2 = items of a submenu, ...).  The widget layer turns them into QMenus and
// QActions; commands are dispatched by their Command, never by caption.
enum class Command {
    None,
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    FileClose,
    FilePrint,
    FileRecent, // arg: the entry's position, 1..4
    FileExit,
    EditUndo,
    EditCut,
    EditCopy,
    EditPaste,
    EditDelete,
    EditSelectAll,
    EditFind,
    HtmlCatalogue, // arg: the row in the HTML catalogue
    InsertTextFile,
    InsertColor,
    InsertDate,
    FastDocument,
    FastFrames,
    FastTag, // arg: the row in the HTML catalogue
    OptionsFont,
    OptionsEditToolbar,
    OptionsHtmlToolbar,
    OptionsStatusBar,
    OptionsUppercase,
    OptionsWordwrap,
    ViewGoToLine,
    ViewFold,
    ViewUnfold,
    ViewFoldAll,
    ViewUnfoldAll,
    ViewSyntaxColors,
    ViewLineNumbers,
    ViewPreviewPane,
    ViewPreviewFollowsCaret,
    ViewInBrowser,
    ViewCheckPage,
    ViewCheckAccessibility,
    ViewReopenEncoding, // arg: the row in TextEncoding::reopenChoices()
    ViewFileType,       // arg: a FileType::Type
    ToolsExpandAbbreviation,
    ToolsWrapAbbreviation,
    ToolsEditTag,
    ToolsTagUpperCase,
    ToolsTagLowerCase,
    ToolsSelectOuterElement,
    ToolsGoToMatchingTag,
    ToolsAddCaretAbove,
    ToolsAddCaretBelow,
    ToolsSelectNextOccurrence,
    ToolsSelectAllOccurrences,
    ToolsBlockSelection,
    ToolsComplete,
    ToolsCloseTags,
    ToolsCloseBrackets,
    ToolsRenamePairs,
    ToolsCheckSpelling,
    ToolsNextMisspelling,
    ToolsSpellingLanguage,
    ToolsOpenLinkedFile,
    ToolsUpdateImageSize,
    ToolsFindInFiles,
    ToolsCheckSiteLinks,
    ToolsReopenDocuments,
    ViewFolderPanel,
    WindowCascade,
    WindowTileHorizontally,
    WindowTileVertically,
    WindowArrangeIcons,
    HelpContents,
    HelpOnHelp,
    HelpTips,
    HelpAbout,
};

enum class EntryKind {
    Menu,  // a menu or submenu title
    Item,  // an ordinary command
    Check, // a command with a check mark
    Separator,
    RecentFile, // one of the recent-file entries, hidden until filled (index 0 is their separator)
    WindowList, // where the list of document windows goes
};

struct MenuEntry {
    int level;
    EntryKind kind;
    const char *name;     // object name, e.g. "mnuFileNew"
    int index;            // control-array index, or -1
    const char *caption;  // with & access keys
    const char *shortcut; // portable text, "" for none
    Command command;
    int arg; // a row or position for the commands that say so; otherwise 0
};
