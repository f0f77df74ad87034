#pragma once

#include "core/documents/DocumentRegistry.h"
#include "core/shell/WindowArrangement.h"
#include "gui/documents/DocumentWindow.h"

#include <QList>
#include <QObject>

#include <functional>

class HtmlEditor;
class QMdiArea;
class QMdiSubWindow;

// The one owner of the open documents: makes their windows, shows them in
// the document area, knows the active one, fills the Window list and
// arranges the windows.  Commands reach documents only through here.
class DocumentManager : public QObject
{
    Q_OBJECT
public:
    explicit DocumentManager(QMdiArea *area, QObject *parent = nullptr);

    // Runs the commands of every document window's menus.
    void setCommandHandler(const DocumentWindow::CommandHandler &handler) { m_handler = handler; }
    // Asked before a document closes; false keeps it open.
    void setCloseQuery(const std::function<bool(DocumentWindow *)> &query) { m_closeQuery = query; }

    // A new window in the lowest free slot, its switches loaded, not yet shown.
    DocumentWindow *makeWindow();
    // A new untitled document, shown and active.
    DocumentWindow *newDocument();
    QMdiSubWindow *show(DocumentWindow *w);
    void activate(DocumentWindow *w);

    DocumentWindow *activeDocument() const;
    // The frame becomes the active window with the keyboard where the user last
    // had it in the frame, else in the active document; while a modal dialog is
    // up, that dialog keeps it (a window it blocks would swallow every key).
    void giveKeyboard();
    // The open documents in the order they were made.
    QList<DocumentWindow *> windows() const;

    bool isDirty(const DocumentWindow *w) const { return m_registry.isDirty(w->slot()); }
    void setDirty(DocumentWindow *w, bool dirty);
    DocumentRegistry &registry() { return m_registry; }

    // Asks every changed document first; one refusal keeps them all open.
    bool closeAll();
    void arrange(Arrangement arrangement);
    void applyScreenFont(HtmlEditor *editor) const;

Q_SIGNALS:
    // A window was made: the place to connect to its editor and menus.
    void windowMade(DocumentWindow *w);
    void activeDocumentChanged(DocumentWindow *w);
    void documentClosed(DocumentWindow *w);
    // Unsaved changes appeared (typing) or went (load, save, reload).
    void dirtyChanged(DocumentWindow *w, bool dirty);

private:
    void fillWindowList(DocumentWindow *owner);
    void released(DocumentWindow *w);
    int cascadeStep(const QWidget *sub) const;

    QMdiArea *m_area;
    DocumentRegistry m_registry;
    DocumentWindow::CommandHandler m_handler;
    std::function<bool(DocumentWindow *)> m_closeQuery;
};
