#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class DocumentManager;
class DocumentWindow;
class QWidget;

// Seeing and checking the page: View in Browser and Check Page.
class PageCommands
{
public:
    using Launcher = std::function<bool(const QUrl &)>;

    PageCommands(DocumentManager &documents, QWidget *parent, const std::function<void()> &showProblems);

    // A saved, unchanged document opens its own file; any other is copied, with
    // a <base href> to its folder, into the preview folder first.
    void viewInBrowser(DocumentWindow *doc);
    // Checks the current text off the UI thread; the result goes to the
    // document's PageCheck when it comes, unless a newer check was started or
    // the document has closed.
    void checkPage(DocumentWindow *doc);
    // The same check after typing, with the panel already open: one at a
    // time, the newest text winning; nothing is raised or focused.
    void recheckPage(DocumentWindow *doc);

    // Opens a URL in the desktop's browser; tests put a recorder here.
    void setLauncher(const Launcher &launcher) { m_launch = launcher; }
    // A URL to the desktop's program for it (the browser, a picture viewer); false when none took it.
    bool launch(const QUrl &url) const { return m_launch(url); }
    // The folder an untitled document's relative links resolve in.
    void setUntitledFolder(const std::function<QString()> &folder) { m_untitledFolder = folder; }

private:
    void startCheck(DocumentWindow *doc);
    DocumentManager &m_documents;
    QWidget *m_parent;
    std::function<void()> m_showProblems;
    Launcher m_launch;
    std::function<QString()> m_untitledFolder;
};
