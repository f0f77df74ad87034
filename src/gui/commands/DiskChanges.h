#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>

#include <functional>

class DocumentManager;
class DocumentWindow;
class QWidget;
namespace DocumentFile {
struct ReadResult;
struct DiskStamp;
} // namespace DocumentFile

// Files changed by other programs while they are open.  Each open file and
// its folder are watched (a file replaced by rename is watched again); a
// change counts only when size, time or content differ from what the editor
// last read or wrote.  An unchanged document reloads as one undoable step; a
// changed one asks once; a file gone away leaves its document marked changed.
class DiskChanges : public QObject
{
    Q_OBJECT
public:
    using StatusHandler = std::function<void(const QString &)>;
    DiskChanges(DocumentManager &documents, QWidget *parent, const StatusHandler &showStatus);

    // The document now stands for this file (opened or saved under it).
    void bind(DocumentWindow *w, const QString &path);
    // Before writing w to its own file: false when the file changed on disk
    // since it was read and the user does not want to overwrite it.
    bool mayOverwrite(DocumentWindow *w, const QString &path);
    // Looks at one document's file now.
    void check(DocumentWindow *w);

private:
    void pathChanged(const QString &path);
    void reload(DocumentWindow *w, const DocumentFile::ReadResult &r, const DocumentFile::DiskStamp &stamp);
    void rewatch();

    DocumentManager &m_documents;
    QWidget *m_parent;
    StatusHandler m_showStatus;
    QFileSystemWatcher m_watcher;
    QSet<DocumentWindow *> m_checking;
};
