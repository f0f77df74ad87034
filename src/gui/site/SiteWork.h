#pragma once

#include "core/commands/MenuEntry.h"
#include "core/site/Session.h"
#include "gui/site/LinkedFiles.h"
#include "gui/site/SearchResults.h"

#include <QObject>
#include <QPointer>

#include <functional>

class DiskChanges;
class DocumentManager;
class DocumentWindow;
class FileCommands;
class FindInFilesDialog;
class FolderPanel;
class PageCommands;
class QMainWindow;
class SiteSearchJob;

// Work on a whole site beside the documents: the folder panel, Find in
// Files with its results, and the documents reopened at the next start.
class SiteWork : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        QMainWindow *frame;
        DocumentManager &documents;
        FileCommands &files;
        DiskChanges &diskChanges;
        PageCommands &page;
        std::function<void(const QString &)> showStatus;
    };
    explicit SiteWork(const Parts &parts);
    ~SiteWork() override;

    void command(Command command, DocumentWindow *origin);
    void windowMade(DocumentWindow *w);

    FolderPanel *folderPanel() const { return m_panel; }
    SearchResults *results() const { return m_results; }
    SearchResults *linkProblems() const { return m_links; }
    // Check Site Links over the site's folder, its open documents in their text.
    void checkLinks();
    // A file or folder of the site moved: the links to it (and its own) follow
    // when the user says so; false when it did not move.
    bool moveWithLinks(const QString &from, const QString &to);
    FindInFilesDialog *findDialog();

    // The open document of a file, under any of its names; none when it is not open.
    DocumentWindow *documentFor(const QString &path) const;
    // Opens a file as a document, or activates the one that has it.
    DocumentWindow *openFile(const QString &path);
    void openPlace(const SearchResults::Place &place);

    // The open documents with files as the next start should bring them back.
    Session::List sessionNow() const;
    bool reopenAtStart() const;
    // Writes the list (or removes it when reopening is off).
    void saveSession(const Session::List &list);
    // The files the next start opens, in order, that still exist; the names
    // of those that are gone go to the status bar.
    QStringList sessionFiles(Session::List *list) const;
    // Puts carets, views and window states back once the windows are shown.
    void restoreViews(const Session::List &list, const QStringList &extraFiles);

    // Find and Replace All as the dialog's buttons run them.
    void find();
    void replaceAll();

Q_SIGNALS:
    // A search or a replacement has finished (tests wait for it).
    void searchDone();
    void replaceDone();
    void linksChecked();
    void moved(const QString &from, const QString &to);

private:
    void togglePanel(DocumentWindow *origin);
    void setPanelShown(bool shown);
    void chooseRoot();
    void startSearch();
    void searchFinished(int skipped, bool canceled);
    void applyReplacement();
    QString defaultFolder() const;
    // Open documents whose files were under from follow them to to.
    void documentsFollow(const QString &from, const QString &to);
    // Where root-relative references resolve: the folder panel's root once
    // chosen or shown, else the document's folder.
    QString siteRoot(const DocumentWindow *doc) const;

    Parts m_parts;
    FolderPanel *m_panel;
    SearchResults *m_results;
    QPointer<FindInFilesDialog> m_dialog;
    SiteSearchJob *m_job;
    SearchResults *m_links;
    SiteSearchJob *m_linkJob;
    bool m_replacePending = false;
    QString m_replacement;
    SiteSearch::Query m_query;
    LinkedFiles m_linked;
};
