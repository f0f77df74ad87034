#pragma once

#include "gui/site/SiteSearchJob.h"

#include <QDockWidget>

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The docked "Search Results" of Find in Files: hits grouped by file, each
// "line:column: text" with the hit marked; the same list serves "Link
// Problems", each row "line:column: message".  Enter or a double-click opens
// the place, Ctrl+C copies the selected rows as grep prints them, Escape or
// Stop ends a search that runs.
class SearchResults : public QDockWidget
{
    Q_OBJECT
public:
    struct Place {
        QString path;
        int line = 0;
        int inLine = 0; // UTF-16 units into the line
        int length = 0;
    };

    // Search: the hits of Find in Files.  Links: "Link Problems", each row a
    // broken link's message, the title counting them.
    enum class Mode { Search, Links };
    explicit SearchResults(QWidget *parent = nullptr, Mode mode = Mode::Search);

    void begin(const QString &what);
    void add(const QVector<SiteSearchJob::FileHits> &batch);
    // While a check runs: how many files it has read of those found so far.
    void setProgress(int read, int found);
    // remote: the web addresses a check of links passed over.
    void end(int skipped, bool canceled, int remote = 0);
    bool isSearching() const { return m_searching; }

    int matchCount() const { return m_matches; }
    int fileCount() const { return m_files; }
    // Every hit listed, by file, for Replace All.
    const QVector<SiteSearchJob::FileHits> &all() const { return m_all; }
    // The selected rows as grep prints them: "path:line:column: text".
    QString copyText() const;
    QTreeWidget *list() const { return m_tree; }

Q_SIGNALS:
    void openRequested(const SearchResults::Place &place);
    void stopRequested();
    void leave(); // Escape with nothing running: back to the editor

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateTitle(int skipped = 0);
    void open(QTreeWidgetItem *item);

    QTreeWidget *m_tree;
    QLabel *m_summary;
    QToolButton *m_stop;
    QVector<SiteSearchJob::FileHits> m_all;
    int m_matches = 0;
    int m_files = 0;
    bool m_searching = false;
    Mode m_mode;
    int m_remote = 0;
    int m_read = 0;
    int m_found = 0;
};
