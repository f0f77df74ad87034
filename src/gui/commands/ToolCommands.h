#pragma once

#include "core/commands/MenuEntry.h"

#include <QString>

#include <functional>

class DocumentManager;
class DocumentWindow;
class QWidget;

// The Tools menu: abbreviations, completion and the switches of the editor
// features, which hold for every window and are stored the moment they change.
class ToolCommands
{
public:
    using StatusHandler = std::function<void(const QString &)>;
    ToolCommands(DocumentManager &documents, QWidget *parent, const StatusHandler &showStatus)
        : m_documents(documents), m_parent(parent), m_showStatus(showStatus)
    {
    }

    void expandAbbreviation(DocumentWindow *doc);
    void wrapWithAbbreviation(DocumentWindow *doc);
    void complete(DocumentWindow *doc);
    // A Tools switch was flipped in origin's menu.
    void switchChanged(DocumentWindow *origin, Command which);
    // A new window takes the stored switches.
    static void applyStoredSwitches(DocumentWindow *w);

private:
    void status(const QString &text) const;

    DocumentManager &m_documents;
    QWidget *m_parent;
    StatusHandler m_showStatus;
};
