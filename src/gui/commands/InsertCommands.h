#pragma once

#include "core/tags/Templates.h"

class DocumentManager;
class DocumentWindow;
class QWidget;

// Everything that writes markup into a document: the HTML catalogue's rows,
// the link, image, anchor and colour dialogs, the time stamp and the two
// page templates.  The markup is built in core and applied here, through
// the editor adapter, as one replacement.
class InsertCommands
{
public:
    InsertCommands(DocumentManager &documents, QWidget *parent)
        : m_documents(documents), m_parent(parent), m_clock(Templates::systemClock())
    {
    }

    // The clock behind the time stamps; replaceable for tests.
    void setClock(const Templates::Clock &clock) { m_clock = clock; }

    void runTagRow(DocumentWindow *doc, int row);
    void showLinkDialog(int dialog);
    void showColorDialog();
    void insertDate(DocumentWindow *doc);
    void fastDocument(DocumentWindow *doc);
    void fastFrames(DocumentWindow *doc);

private:
    DocumentManager &m_documents;
    QWidget *m_parent;
    Templates::Clock m_clock;
};
