#include "gui/commands/DiskChanges.h"

#include "core/Version.h"
#include "core/documents/DocumentFile.h"
#include "gui/documents/DocumentManager.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Prompts.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

DiskChanges::DiskChanges(DocumentManager &documents, QWidget *parent, const StatusHandler &showStatus)
    : m_documents(documents), m_parent(parent), m_showStatus(showStatus)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DiskChanges::pathChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DiskChanges::pathChanged);
    connect(&m_documents, &DocumentManager::documentClosed, this, [this] { rewatch(); });
}

void DiskChanges::bind(DocumentWindow *w, const QString &path)
{
    w->setDiskStamp(DocumentFile::stampOf(path));
    w->setKeptAgainstDisk(false);
    // The window may not be in the document area yet: watch its file now.
    for (const QString &p : {path, QFileInfo(path).absolutePath()})
        if (!m_watcher.files().contains(p) && !m_watcher.directories().contains(p))
            m_watcher.addPath(p);
}

void DiskChanges::rewatch()
{
    // Exactly the open files and their folders (a file replaced by rename has
    // dropped out of the watch and comes back here); a closed file's go.
    QSet<QString> wanted;
    for (DocumentWindow *w : m_documents.windows()) {
        if (w->filePath().isEmpty())
            continue;
        wanted.insert(QFileInfo(w->filePath()).absolutePath());
        if (QFileInfo::exists(w->filePath()))
            wanted.insert(w->filePath());
    }
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString &p : watched)
        if (!wanted.contains(p))
            m_watcher.removePath(p);
    for (const QString &p : std::as_const(wanted))
        if (!watched.contains(p))
            m_watcher.addPath(p);
}

void DiskChanges::pathChanged(const QString &path)
{
    for (DocumentWindow *w : m_documents.windows())
        if (!w->filePath().isEmpty() && (w->filePath() == path || QFileInfo(w->filePath()).absolutePath() == path))
            check(w);
    rewatch();
}

void DiskChanges::check(DocumentWindow *w)
{
    // The question below runs an event loop, where more watch events arrive: one question at a time.
    if (m_checking.contains(w))
        return;
    m_checking.insert(w);
    const auto done = qScopeGuard([this, w] { m_checking.remove(w); });
    const QString path = w->filePath();
    const DocumentFile::DiskStamp stamp = DocumentFile::stampOf(path);
    if (stamp == w->diskStamp())
        return;
    if (!stamp.exists) {
        // Gone or moved away: the text is all that is left, so closing asks to save it.
        w->setDiskStamp(stamp);
        m_documents.setDirty(w, true);
        return;
    }
    const DocumentFile::ReadResult r = DocumentFile::read(path);
    if (!r.ok)
        return;
    if (r.bytes == w->baselineBytes()) {
        w->setDiskStamp(stamp); // touched, not changed
        return;
    }
    if (!m_documents.isDirty(w)) {
        reload(w, r, stamp);
        return;
    }
    // Asked once per change; the answer No holds until the next save.
    w->setDiskStamp(stamp);
    if (w->keptAgainstDisk())
        return;
    if (Prompts::current().askYesNo(
            m_parent, Product::Name,
            QLatin1Char('[') + path
                + QStringLiteral("] has been changed by another program.\n\nReload it and lose your changes?"),
            QMessageBox::Warning))
        reload(w, r, stamp);
    else
        w->setKeptAgainstDisk(true);
}

void DiskChanges::reload(DocumentWindow *w, const DocumentFile::ReadResult &r, const DocumentFile::DiskStamp &stamp)
{
    HtmlEditor *ed = w->editor();
    const QString old = ed->text();
    const int line = int(old.left(ed->selectionStart()).count(QLatin1Char('\n')));
    // One replacement, so Ctrl+Z brings the user's text back.
    ed->setText(r.content.text);
    int pos = 0;
    for (int l = 0; l < line && pos >= 0; ++l) {
        const int next = int(r.content.text.indexOf(QLatin1Char('\n'), pos));
        pos = next < 0 ? -1 : next + 1;
    }
    ed->setSelectionStart(pos < 0 ? int(r.content.text.size()) : pos);
    w->setFileFormat(r.content.format);
    w->setFileBaseline(r.content.text, r.bytes);
    w->setBinary(r.content.binary);
    w->setDiskStamp(stamp);
    w->setKeptAgainstDisk(false);
    m_documents.setDirty(w, false);
    if (m_showStatus)
        m_showStatus(QStringLiteral("Reloaded from disk"));
}

bool DiskChanges::mayOverwrite(DocumentWindow *w, const QString &path)
{
    if (path != w->filePath() || !w->diskStamp().exists)
        return true;
    const DocumentFile::DiskStamp stamp = DocumentFile::stampOf(path);
    bool changed = w->keptAgainstDisk();
    if (!changed && stamp.exists && stamp != w->diskStamp()) {
        // Another editor may have saved while no watch event was seen.
        const DocumentFile::ReadResult r = DocumentFile::read(path);
        changed = r.ok && r.bytes != w->baselineBytes();
    }
    if (!changed)
        return true;
    return Prompts::current().askYesNo(
        m_parent, Product::Name,
        QLatin1Char('[') + path
            + QStringLiteral("] has been changed by another program since it was opened.\n\nOverwrite it?"),
        QMessageBox::Warning);
}
