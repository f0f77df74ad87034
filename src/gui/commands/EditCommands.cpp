/*
 * Carries out the edit commands on a document's editor, mostly by queueing the matching keystroke
 * so that the editor handles it as its own key. It also sets which Edit menu entries are enabled.
 */
#include "gui/commands/EditCommands.h"

#include "gui/documents/DocumentManager.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/find/FindDialog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

void EditCommands::updateEditMenu(DocumentWindow *doc)
{
    const BuiltMenus &m = doc->menus();
    const bool selection = !doc->editor()->selectedText().isEmpty();
    // Entry 4 follows the clipboard's text, so a clipboard with just an image disables it; entries
    // 2, 3 and 5 need a selection.
    m.action(QStringLiteral("mnuEditIndex"), 4)->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    for (int i : {2, 3, 5})
        m.action(QStringLiteral("mnuEditIndex"), i)->setEnabled(selection);
    m.action(QStringLiteral("mnuEditIndex"), 0)->setEnabled(true);
}

void EditCommands::run(Command command, DocumentWindow *doc)
{
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    switch (command) {
    case Command::EditUndo:
        ed->queueKeystroke(QKeySequence(Qt::CTRL | Qt::Key_Z));
        break;
    case Command::EditCut:
        ed->queueKeystroke(QKeySequence(Qt::CTRL | Qt::Key_X));
        break;
    case Command::EditCopy:
        ed->queueKeystroke(QKeySequence(Qt::CTRL | Qt::Key_C));
        break;
    case Command::EditPaste:
        ed->queueKeystroke(QKeySequence(Qt::CTRL | Qt::Key_V));
        break;
    case Command::EditDelete:
        // Works on the selection directly, whereas the commands around it wait in the editor's key
        // queue.
        ed->setSelectedText(QString());
        break;
    case Command::EditSelectAll:
        ed->queueKeystroke(QKeySequence(Qt::CTRL | Qt::Key_A));
        break;
    case Command::EditFind:
        showFindDialog();
        break;
    default:
        break;
    }
}

void EditCommands::showFindDialog()
{
    DocumentWindow *doc = m_documents.activeDocument();
    if (!doc)
        return;
    // exec() blocks until the dialog closes, so it keeps the editor that was active when it
    // opened.
    FindDialog dialog(doc->editor(), m_parent);
    dialog.exec();
}
