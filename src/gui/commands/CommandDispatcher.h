#pragma once

#include "core/commands/MenuEntry.h"
#include "gui/commands/DiskChanges.h"
#include "gui/commands/EditCommands.h"
#include "gui/commands/FileCommands.h"
#include "gui/commands/HelpCommands.h"
#include "gui/commands/InsertCommands.h"
#include "gui/commands/MarkupCommands.h"
#include "gui/commands/OptionCommands.h"
#include "gui/commands/PageCommands.h"
#include "gui/commands/Recovery.h"
#include "gui/commands/SpellingCommands.h"
#include "gui/commands/ToolCommands.h"

#include <functional>

class DocumentManager;
class DocumentWindow;
class QWidget;
struct BuiltMenus;

// The one place where a command is turned into the call that carries it
// out.  Menus, toolbars and the pop-up all end here.
class CommandDispatcher
{
public:
    struct FrameHooks {
        OptionCommands::FrameSwitchHandler showFramePart;
        std::function<void()> closeFrame;
        std::function<void(const QString &)> showStatus;
        std::function<void()> showProblems;
        // Find in Files, the folder panel and the reopened documents live with the frame.
        std::function<void(Command, DocumentWindow *)> siteCommand;
    };

    CommandDispatcher(DocumentManager &documents, QWidget *parent, const FrameHooks &hooks);

    // Runs a command; origin is the document whose menu was used, if any.
    void run(const MenuEntry &entry, DocumentWindow *origin);
    void run(Command command, int arg, DocumentWindow *origin);

    // The frame's own menus, for their recent-file entries.
    void setFrameMenus(const BuiltMenus *menus);

    FileCommands &files() { return m_files; }
    EditCommands &edit() { return m_edit; }
    InsertCommands &insert() { return m_insert; }
    OptionCommands &options() { return m_options; }
    HelpCommands &help() { return m_help; }
    PageCommands &page() { return m_page; }
    DiskChanges &diskChanges() { return m_diskChanges; }
    Recovery &recovery() { return m_recovery; }
    ToolCommands &tools() { return m_tools; }
    SpellingCommands &spelling() { return m_spelling; }

    void setClock(const Templates::Clock &clock) { m_insert.setClock(clock); }
    void setPrinterFactory(const FileCommands::PrinterFactory &factory) { m_files.setPrinterFactory(factory); }

private:
    DocumentManager &m_documents;
    FrameHooks m_hooks;
    const BuiltMenus *m_frameMenus = nullptr;
    FileCommands m_files;
    EditCommands m_edit;
    InsertCommands m_insert;
    OptionCommands m_options;
    HelpCommands m_help;
    PageCommands m_page;
    DiskChanges m_diskChanges;
    Recovery m_recovery;
    ToolCommands m_tools;
    SpellingCommands m_spelling;
    MarkupCommands m_markup;
};
