#pragma once

#include "core/commands/MenuEntry.h"

class DocumentManager;
class DocumentWindow;
class QWidget;

// The Edit menu: the editor's own keys for undo and the clipboard, Delete,
// Select All and Find/Change.
class EditCommands
{
public:
    EditCommands(DocumentManager &documents, QWidget *parent) : m_documents(documents), m_parent(parent) {}

    void run(Command command, DocumentWindow *doc);
    // Greys what cannot be done now, just before the menu opens.
    void updateEditMenu(DocumentWindow *doc);
    void showFindDialog();

private:
    DocumentManager &m_documents;
    QWidget *m_parent;
};
