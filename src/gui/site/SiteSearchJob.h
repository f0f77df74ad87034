#pragma once

#include "core/site/SiteSearch.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

// One Find in Files run: the folder walked and every file searched on the
// global thread pool, the hits handed over in batches as they come, so the
// editor keeps taking keys.  Open documents are searched in their text.
class SiteSearchJob : public QObject
{
    Q_OBJECT
public:
    struct Request {
        QString folder;
        QStringList patterns;
        bool subfolders = true;
        SiteSearch::Query query;
        // Open documents' text by SiteSearch::fileIdentity of their files.
        QHash<QString, QString> openTexts;
        // A check instead of the query: what it finds in a file's text, each
        // with its message, and how many places it counted without finding
        // anything wrong (a check of links: the remote ones).
        std::function<QVector<SiteSearch::Hit>(const QString &path, const QString &text, int *counted)> inspect;
    };
    struct FileHits {
        QString path;
        QVector<SiteSearch::Hit> hits;
        bool document = false; // searched in an open document's text
        int order = 0;         // the file's place in the walk
        DocumentFile::DiskStamp stamp;
    };
    struct State;

    explicit SiteSearchJob(QObject *parent = nullptr);
    ~SiteSearchJob() override;

    void start(const Request &request);
    void cancel();
    bool isRunning() const { return m_running; }
    // What a check counted, once it has finished.
    int counted() const { return m_counted; }

Q_SIGNALS:
    void found(const QVector<SiteSearchJob::FileHits> &batch);
    // Files read of those the walk has found so far, as hits are handed over.
    void progress(int read, int found);
    void finished(int skipped, bool canceled);

private:
    void flush();
    void done();

    std::shared_ptr<State> m_state;
    QTimer m_flush;
    bool m_running = false;
    int m_counted = 0;
};
