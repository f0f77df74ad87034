#pragma once

#include "core/documents/RecoveryJournal.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

class DiskChanges;
class DocumentManager;
class DocumentWindow;
class QSocketNotifier;
class QWidget;

// Keeps a journal of every document with unsaved changes, written off the
// UI thread within about a second of the last edit (and every few seconds of
// continuous typing), removed when the document is saved, closed or the
// editor ends cleanly.  At start it offers the journals that editors no
// longer running left behind.
class Recovery : public QObject
{
    Q_OBJECT
public:
    Recovery(DocumentManager &documents, DiskChanges &diskChanges, QWidget *parent);
    ~Recovery() override;

    // Shows the recover dialog when editors that are gone left journals.
    void offerOrphans();
    // Writes every changed document's journal now and waits for the disk (logout, shutdown).
    void flushAll();
    // Journals what changed in every document now, as the timers would; for tests.
    void journalChanges();
    // Waits for journal writes under way; for tests.
    void waitForWrites() { m_writer.waitForDone(); }
    QString sessionFolder() const { return m_folder; }

    // SIGTERM and SIGHUP write the journals and end the editor.
    static void installSignalHandlers();

private:
    struct Pending {
        QTimer idle;
        QElapsedTimer sinceFirst;
        // The journal on disk holds a whole text plus about `appended` characters
        // of edits, `baseLength` characters long by its last record; since
        // then the first `unchangedBefore` and last `unchangedAfter` of those
        // are as they were, and the text became `length` long.
        bool journaled = false;
        QString header;               // what the journal's header says; a change writes it anew
        qsizetype snapshotLength = 0; // characters of the whole text written last
        qsizetype appended = 0;
        qsizetype length = 0;
        qsizetype baseLength = 0; // by the last record
        qsizetype unchangedBefore = 0;
        qsizetype unchangedAfter = 0;
        bool edited = false;
        std::shared_ptr<std::atomic<bool>> failed = std::make_shared<std::atomic<bool>>(false);
    };
    Pending *pendingFor(DocumentWindow *w);
    void changed(DocumentWindow *w, int at, int removed, int added);
    static QString headerKey(DocumentWindow *w);
    void edited(DocumentWindow *w);
    void flush(DocumentWindow *w);
    void remove(DocumentWindow *w);
    QString journalFile(const DocumentWindow *w) const;
    RecoveryJournal::Entry entryFor(DocumentWindow *w) const;
    void recover(const QList<RecoveryJournal::Session> &sessions);

    DocumentManager &m_documents;
    DiskChanges &m_diskChanges;
    QWidget *m_parent;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QThreadPool m_writer; // one thread: journal writes land in the order they were made
    QHash<DocumentWindow *, Pending *> m_pending;
    QSocketNotifier *m_signals = nullptr;
};
