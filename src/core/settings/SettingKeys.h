#pragma once

#include <QString>

// Every section and key the editor keeps in the settings store.
namespace SettingKeys {

inline const QString Options = QStringLiteral("Options");
inline const QString Uppercase = QStringLiteral("Uppercase");
inline const QString WordWrap = QStringLiteral("Word Wrap");
inline const QString EditToolbar = QStringLiteral("Edit Toolbar");
inline const QString HtmlToolbar = QStringLiteral("HTML Toolbar");
inline const QString Statusbar = QStringLiteral("Statusbar");
inline const QString SyntaxColors = QStringLiteral("Syntax Colors");
inline const QString LineNumbers = QStringLiteral("Line Numbers");
inline const QString PreviewPane = QStringLiteral("Preview Pane");
// The folder the Open or Save As dialog was last left in.
inline const QString LastFolder = QStringLiteral("Last Folder");

// The Tools menu's switches, under their captions; they hold for every window.
inline const QString Tools = QStringLiteral("Tools");
inline const QString CloseTags = QStringLiteral("Close Tags Automatically");
inline const QString CloseBrackets = QStringLiteral("Close Brackets Automatically");
inline const QString RenamePairs = QStringLiteral("Rename Paired Tags");
inline const QString CheckSpelling = QStringLiteral("Check Spelling");
inline const QString ReopenDocuments = QStringLiteral("Reopen Documents at Start");

// Views beyond the editor: the folder panel, its root.
inline const QString View = QStringLiteral("View");
inline const QString FolderPanel = QStringLiteral("Folder Panel");
inline const QString FolderRoot = QStringLiteral("Folder Panel Root");
inline const QString PreviewFollowsCaret = QStringLiteral("Preview Follows Caret");
inline const QString CheckAccessibility = QStringLiteral("Check Accessibility");
// Find in Files: its remembered entries (sections of ten) and check boxes.
inline const QString FindInFiles = QStringLiteral("Find in Files");
inline const QString FindWhatHistory = QStringLiteral("Find in Files What");
inline const QString ReplaceWithHistory = QStringLiteral("Find in Files Replace");
inline const QString FolderHistory = QStringLiteral("Find in Files Folder");
inline const QString FileTypes = QStringLiteral("File Types");
inline const QString MatchCase = QStringLiteral("Match Case");
inline const QString WholeWord = QStringLiteral("Whole Word");
inline const QString RegularExpression = QStringLiteral("Regular Expression");
inline const QString Subfolders = QStringLiteral("Include Subfolders");
// The abbreviations last used to wrap a selection.
inline const QString WrapAbbreviations = QStringLiteral("Wrap Abbreviations");

inline const QString ScreenFont = QStringLiteral("Screen Font");
inline const QString FontName = QStringLiteral("Font Name");
inline const QString FontSize = QStringLiteral("Font Size");
inline const QString Bold = QStringLiteral("Bold");
inline const QString Italic = QStringLiteral("Italic");
inline const QString None = QStringLiteral("None");

inline const QString RecentFiles = QStringLiteral("Recent Files");
inline QString recentFile(int n)
{
    return QStringLiteral("RecentFile") + QString::number(n);
}

inline const QString ColorCodes = QStringLiteral("Color Codes");
inline const QString Red = QStringLiteral("Red");
inline const QString Green = QStringLiteral("Green");
inline const QString Blue = QStringLiteral("Blue");

inline const QString RemoteHyperlinks = QStringLiteral("Remote Hyperlinks");
inline const QString InlineImages = QStringLiteral("Inline Images");
// Read under one spelling and written under the other; names ignore case.
inline const QString LocalHyperlinksRead = QStringLiteral("Local HyperLinks");
inline const QString LocalHyperlinksWrite = QStringLiteral("Local Hyperlinks");
inline const QString Targets = QStringLiteral("Targets");
inline QString item(int n)
{
    return QStringLiteral("Item") + QString::number(n);
}

} // namespace SettingKeys
