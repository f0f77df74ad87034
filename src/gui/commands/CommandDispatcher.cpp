/*
 * Turns a command number and its argument into one call on the object that does the work. The
 * constructor wires those objects to each other and to the document manager, whose command handler
 * leads back into run(). From there a single switch picks the target. Two document pointers steer
 * it: origin, the window whose menu was used, which may be null, and the manager's active
 * document. Cases differ in which one they pass on, and some fall back from the first to the
 * second.
 */
#include "gui/commands/CommandDispatcher.h"
#include "gui/assist/CodeFolding.h"
#include "gui/assist/MultiCarets.h"
#include "gui/editor/HtmlEditor.h"

#include "core/filetype/FileType.h"
#include "gui/documents/DocumentManager.h"
#include "gui/menus/MenuBuilder.h"

#include <QAction>
#include <QMenu>

// Members are built in the order the header declares them, not the order written here. m_recovery
// takes a reference to m_diskChanges, so m_diskChanges has to stay declared before it.
CommandDispatcher::CommandDispatcher(DocumentManager &documents, QWidget *parent, const FrameHooks &hooks)
    : m_documents(documents), m_hooks(hooks), m_files(documents, parent), m_edit(documents, parent),
      m_insert(documents, parent), m_options(documents, parent, hooks.showFramePart), m_help(parent),
      m_page(documents, parent, hooks.showProblems), m_diskChanges(documents, parent, hooks.showStatus),
      m_recovery(documents, m_diskChanges, parent), m_tools(documents, parent, hooks.showStatus),
      m_spelling(hooks.showStatus), m_markup(parent, hooks.showStatus)
{
    // m_files is built before m_diskChanges, so it gets the pointer here instead of through its
    // constructor.
    m_files.setDiskChanges(&m_diskChanges);
    // An untitled page's relative links resolve where the user works.
    m_page.setUntitledFolder([this] { return m_files.startFolder(); });
    // These handlers capture this, and the windowMade connection below has the manager as its
    // context object, so destroying the dispatcher does not undo them. The dispatcher must live as
    // long as the manager can still call them.
    m_documents.setCommandHandler([this](const MenuEntry &e, DocumentWindow *origin) { run(e, origin); });
    m_documents.setCloseQuery([this](DocumentWindow *w) { return m_files.saveChangesQuestion(w); });
    QObject::connect(&m_documents, &DocumentManager::windowMade, &m_documents, [this](DocumentWindow *w) {
        // Here the context object is w, so the connection ends with the window and the lambda
        // never sees a dead pointer. The Edit menu is brought up to date each time just before it
        // opens.
        QObject::connect(w->menus().menu(QStringLiteral("mnuEdit")), &QMenu::aboutToShow, w,
                         [this, w] { m_edit.updateEditMenu(w); });
        // A new window starts without what earlier ones already received, so the recent files, the
        // stored switches and the spelling are set up for each one as it is made.
        m_files.updateRecentFileMenus(w);
        ToolCommands::applyStoredSwitches(w);
        m_spelling.attach(w);
    });
}

void CommandDispatcher::setFrameMenus(const BuiltMenus *menus)
{
    // Kept for FileRecent, which reads these menus when no document window is the origin. Until
    // this is called the pointer is null and such a command does nothing.
    m_frameMenus = menus;
    m_files.setFrameMenus(menus);
}

void CommandDispatcher::run(const MenuEntry &entry, DocumentWindow *origin)
{
    run(entry.command, entry.arg, origin);
}

void CommandDispatcher::run(Command command, int arg, DocumentWindow *origin)
{
    // Fetched once for the cases that work on the active document whatever menu was used. It is a
    // separate value from origin, and either may be null without the other being so.
    DocumentWindow *doc = m_documents.activeDocument();
    switch (command) {
    case Command::None:
        break;
    case Command::FileNew:
        m_documents.newDocument();
        break;
    case Command::FileOpen:
        m_files.openDocument();
        break;
    case Command::FileSave:
        m_files.saveDocument();
        break;
    case Command::FileSaveAs:
        m_files.saveAs();
        break;
    case Command::FileRecent: {
        const BuiltMenus *menus = origin ? &origin->menus() : m_frameMenus;
        // The range test must come before the indexing. With arg 2 the path comes from the data of
        // recentFiles[2]; with 0 or 5, or where the slot holds no action, nothing is opened. The
        // last argument is true when the frame's own menu was used.
        if (menus && arg >= 1 && arg <= 4 && menus->recentFiles[arg])
            m_files.openRecentFile(menus->recentFiles[arg]->data().toString(), origin == nullptr);
        break;
    }
    case Command::FilePrint:
        m_files.printActiveDocument();
        break;
    case Command::InsertTextFile:
        m_files.insertTextFile();
        break;
    case Command::FileClose:
        // The close goes to the widget that holds the window, not to the window itself; a window
        // without a parent is left alone.
        if (origin && origin->parentWidget())
            origin->parentWidget()->close();
        break;
    case Command::FileExit:
        // Calling an empty std::function throws, so a frame that left this hook unset gets no
        // action instead.
        if (m_hooks.closeFrame)
            m_hooks.closeFrame();
        break;
    case Command::EditUndo:
    case Command::EditCut:
    case Command::EditCopy:
    case Command::EditPaste:
    case Command::EditDelete:
    case Command::EditSelectAll:
    case Command::EditFind:
        m_edit.run(command, doc);
        break;
    case Command::HtmlCatalogue:
    case Command::FastTag:
        m_insert.runTagRow(doc, arg);
        break;
    case Command::InsertColor:
        m_insert.showColorDialog();
        break;
    case Command::InsertDate:
        m_insert.insertDate(doc);
        break;
    case Command::FastDocument:
        m_insert.fastDocument(doc);
        break;
    case Command::FastFrames:
        m_insert.fastFrames(doc);
        break;
    case Command::OptionsFont:
        m_options.screenFontCommand();
        break;
    case Command::OptionsEditToolbar:
        m_options.frameSwitchChanged(origin, FrameSwitch::EditToolbar);
        break;
    case Command::OptionsHtmlToolbar:
        m_options.frameSwitchChanged(origin, FrameSwitch::HtmlToolbar);
        break;
    case Command::OptionsStatusBar:
        m_options.frameSwitchChanged(origin, FrameSwitch::StatusBar);
        break;
    case Command::OptionsUppercase:
        m_options.uppercaseChanged(origin);
        break;
    case Command::OptionsWordwrap:
        m_options.wordWrapChanged(origin);
        break;
    case Command::ViewGoToLine:
        m_options.goToLineCommand(origin);
        break;
    case Command::ViewFold:
    case Command::ViewUnfold:
    case Command::ViewFoldAll:
    case Command::ViewUnfoldAll:
        // Folding acts on origin alone, with no fallback to the active document.
        if (origin) {
            CodeFolding *folding = origin->editor()->extension<CodeFolding>();
            if (command == Command::ViewFold)
                folding->fold();
            else if (command == Command::ViewUnfold)
                folding->unfold();
            else if (command == Command::ViewFoldAll)
                folding->foldAll();
            else
                folding->unfoldAll();
        }
        break;
    case Command::ViewSyntaxColors:
        m_options.syntaxColorsChanged(origin);
        break;
    case Command::ViewLineNumbers:
        m_options.lineNumbersChanged(origin);
        break;
    case Command::ViewPreviewPane:
        m_options.previewPaneChanged(origin);
        break;
    case Command::ViewPreviewFollowsCaret:
        m_options.previewFollowsChanged(origin);
        break;
    case Command::ViewInBrowser:
        m_page.viewInBrowser(origin);
        break;
    case Command::ViewCheckPage:
        m_page.checkPage(origin);
        break;
    case Command::ViewCheckAccessibility:
        // The option changes first, so that the rechecks below run under the new setting. They
        // cover all open windows, not just origin, and include checks still running, since those
        // began under the old setting.
        m_options.checkAccessibilityChanged(origin);
        // A page already checked is checked again under the new rules.
        for (DocumentWindow *w : m_documents.windows())
            if (w->pageCheck().done || w->pageCheck().running)
                m_page.recheckPage(w);
        break;
    case Command::ViewReopenEncoding:
        m_files.reopenWithEncoding(origin, arg);
        break;
    case Command::ViewFileType:
        // The number is tested before the cast: 0 up to Count - 1 are file types, while -1 or
        // Count itself is ignored.
        if (origin && arg >= 0 && arg < FileType::Count)
            origin->setFileType(FileType::Type(arg));
        break;
    case Command::ToolsExpandAbbreviation:
        m_tools.expandAbbreviation(origin);
        break;
    case Command::ToolsWrapAbbreviation:
        m_tools.wrapWithAbbreviation(origin);
        break;
    case Command::ToolsEditTag:
        m_markup.editTag(origin);
        break;
    case Command::ToolsTagUpperCase:
    case Command::ToolsTagLowerCase:
        m_markup.tagCase(origin, command == Command::ToolsTagUpperCase);
        break;
    case Command::ToolsSelectOuterElement:
        m_markup.selectOuterElement(origin);
        break;
    case Command::ToolsGoToMatchingTag:
        m_markup.goToMatchingTag(origin);
        break;
    case Command::ToolsAddCaretAbove:
    case Command::ToolsAddCaretBelow:
    case Command::ToolsSelectNextOccurrence:
    case Command::ToolsSelectAllOccurrences:
        if (origin) {
            MultiCarets *carets = origin->editor()->extension<MultiCarets>();
            // The final else is reached by the two add-caret commands only; true means above,
            // false below.
            if (command == Command::ToolsSelectNextOccurrence)
                carets->selectNextOccurrence();
            else if (command == Command::ToolsSelectAllOccurrences)
                carets->selectAllOccurrences();
            else
                carets->addVertical(command == Command::ToolsAddCaretAbove);
        }
        break;
    case Command::ToolsBlockSelection:
        // The menu item's check state is copied, not toggled, so the editor follows what the menu
        // shows.
        if (origin)
            origin->editor()->extension<MultiCarets>()->setBlockSelection(origin->isChecked("mnuToolsBlockSelection"));
        break;
    case Command::ToolsComplete:
        m_tools.complete(origin);
        break;
    case Command::ToolsCloseTags:
    case Command::ToolsCloseBrackets:
    case Command::ToolsRenamePairs:
    case Command::ToolsCheckSpelling:
        m_tools.switchChanged(origin, command);
        break;
    case Command::ToolsNextMisspelling:
        // With no origin, as from the frame's menu, the active document is used; that may be null
        // too.
        m_spelling.nextMisspelling(origin ? origin : doc);
        break;
    case Command::ToolsFindInFiles:
    case Command::ToolsCheckSiteLinks:
    case Command::ToolsOpenLinkedFile:
    case Command::ToolsUpdateImageSize:
    case Command::ToolsReopenDocuments:
    case Command::ViewFolderPanel:
        if (m_hooks.siteCommand)
            m_hooks.siteCommand(command, origin ? origin : doc);
        break;
    case Command::ToolsSpellingLanguage:
        m_spelling.setLanguage(origin ? origin : doc, QString());
        break;
    case Command::WindowCascade:
        m_documents.arrange(Arrangement::Cascade);
        break;
    case Command::WindowTileHorizontally:
        m_documents.arrange(Arrangement::TileHorizontally);
        break;
    case Command::WindowTileVertically:
        m_documents.arrange(Arrangement::TileVertically);
        break;
    case Command::WindowArrangeIcons:
        m_documents.arrange(Arrangement::ArrangeIcons);
        break;
    case Command::HelpContents:
        m_help.showContents();
        break;
    case Command::HelpOnHelp:
        m_help.showHelpOnHelp();
        break;
    case Command::HelpTips:
        m_help.showTips();
        break;
    case Command::HelpAbout:
        m_help.showAbout();
        break;
    }
}
