/*
 * Journals unsaved documents so that their text outlives a crash or a termination signal, and
 * offers what dead sessions left behind. Editor signals feed two paths: one records which range
 * changed, the other restarts a timer whose end calls flush. That queues either a small edit
 * record or the whole text on a single writer thread, so records reach the file in order. A saved
 * or closed document loses its journal, and a clean end removes the session folder. For signals to
 * be handled, installSignalHandlers has to run before the Recovery object is constructed.
 */
#include "gui/commands/Recovery.h"

#include "core/dialogs/DialogPlacement.h"
#include "core/documents/DocumentRegistry.h"
#include "core/filetype/FileType.h"
#include "core/settings/UserPaths.h"
#include "gui/commands/DiskChanges.h"
#include "gui/dialogs/DialogSupport.h"
#include "gui/dialogs/RecoverDialog.h"
#include "gui/documents/DocumentManager.h"
#include "gui/editor/HtmlEditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kIdleMs = 1000;  // after typing stops
constexpr int kEveryMs = 4000; // during continuous typing

int g_signalPipe[2] = {-1, -1};
Recovery *g_recovery = nullptr;

// A signal handler may call only async-signal-safe functions, so it writes one byte and leaves the
// journaling to the socket notifier in the event loop.
void onTerminate(int)
{
    const char byte = 1;
    if (g_signalPipe[0] >= 0)
        (void)::write(g_signalPipe[0], &byte, 1);
}

} // namespace

Recovery::Recovery(DocumentManager &documents, DiskChanges &diskChanges, QWidget *parent)
    : m_documents(documents), m_diskChanges(diskChanges), m_parent(parent)
{
    m_writer.setMaxThreadCount(1);
    // Process id and start time together keep the folder apart from that of an earlier process
    // which had the same id.
    m_folder = UserPaths::recoveryFolder() + QStringLiteral("/session-")
               + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
               + QString::number(QDateTime::currentMSecsSinceEpoch());
    QDir().mkpath(m_folder);
    // Held while this editor runs: another editor never offers or touches these journals.
    m_lock = std::make_unique<QLockFile>(m_folder + QStringLiteral("/lock"));
    // By default QLockFile takes a lock older than 30 seconds for stale; zero turns the age test
    // off, so a long session keeps its lock.
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);

    connect(&m_documents, &DocumentManager::windowMade, this, [this](DocumentWindow *w) {
        connect(w->editor(), &HtmlEditor::textChanged, this, [this, w] { edited(w); });
        connect(w->editor(), &HtmlEditor::contentsChanged, this,
                [this, w](int at, int removed, int added) { changed(w, at, removed, added); });
    });
    // Becoming clean also drops the Pending record, so the first flush after a later edit writes a
    // whole text again.
    connect(&m_documents, &DocumentManager::dirtyChanged, this, [this](DocumentWindow *w, bool dirty) {
        if (!dirty)
            remove(w);
    });
    connect(&m_documents, &DocumentManager::documentClosed, this, [this](DocumentWindow *w) { remove(w); });

    // The descriptor is still -1 when the handlers were not installed, and no notifier is made
    // then.
    if (g_signalPipe[1] >= 0) {
        g_recovery = this;
        m_signals = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
        connect(m_signals, &QSocketNotifier::activated, this, [this] {
            char byte;
            (void)::read(g_signalPipe[1], &byte, 1);
            // A polite end is not a save: the journals stay for the next start.
            flushAll();
            ::_exit(0);
        });
    }
}

Recovery::~Recovery()
{
    // A clean end: whatever was not saved the user chose not to save.
    m_writer.waitForDone();
    qDeleteAll(m_pending);
    m_lock->unlock();
    QDir(m_folder).removeRecursively();
    if (g_recovery == this)
        g_recovery = nullptr;
}

void Recovery::installSignalHandlers()
{
    // A second call finds the sockets open and returns. If the pair cannot be made, the signals
    // keep the handling they had.
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

QString Recovery::journalFile(const DocumentWindow *w) const
{
    return m_folder + QStringLiteral("/document-") + QString::number(w->slot()) + QStringLiteral(".journal");
}

RecoveryJournal::Entry Recovery::entryFor(DocumentWindow *w) const
{
    RecoveryJournal::Entry e;
    e.caption = w->caption();
    e.path = w->filePath();
    e.format = w->fileFormat();
    e.changed = QDateTime::currentDateTime();
    e.text = w->editor()->text();
    return e;
}

Recovery::Pending *Recovery::pendingFor(DocumentWindow *w)
{
    // The reference points into the hash, so assigning p stores the new record there. The hash
    // owns it until remove or the destructor deletes it.
    Pending *&p = m_pending[w];
    if (!p) {
        p = new Pending;
        p->idle.setSingleShot(true);
        connect(&p->idle, &QTimer::timeout, this, [this, w] { flush(w); });
    }
    return p;
}

// Narrows the untouched head and tail. From a journaled text of 100 characters, typing 5 at 10
// gives head 10, tail 90, length 105; deleting 2 at 50 then gives tail min(90, 105 - 50 - 2) = 53
// and length 103.
void Recovery::changed(DocumentWindow *w, int at, int removed, int added)
{
    Pending *p = pendingFor(w);
    // With no whole text in the journal there is nothing to measure against; the next flush writes
    // everything.
    if (!p->journaled)
        return;
    p->unchangedBefore = qMin<qsizetype>(p->unchangedBefore, at);
    p->unchangedAfter = qMin<qsizetype>(p->unchangedAfter, p->length - at - removed);
    p->length += added - removed;
    p->edited = true;
}

QString Recovery::headerKey(DocumentWindow *w)
{
    const DocumentFile::Format f = w->fileFormat();
    // The null characters keep caption and path apart, so moving characters from one to the other
    // cannot give the same key.
    return w->caption() + QChar(0) + w->filePath() + QChar(0) + QString::fromLatin1(f.encoding)
           + QString::number(int(f.bom)) + QString::number(int(f.lineBreak));
}

void Recovery::edited(DocumentWindow *w)
{
    Pending *p = pendingFor(w);
    // Keys 300 ms apart would push a plain idle timer back forever. Once 4000 ms have passed since
    // the first unflushed edit, the delay becomes 0 and the flush runs from the event loop.
    if (!p->sinceFirst.isValid())
        p->sinceFirst.start();
    // The keystroke only restarts a timer; the text is taken and written later.
    p->idle.start(p->sinceFirst.elapsed() >= kEveryMs ? 0 : kIdleMs);
}

void Recovery::flush(DocumentWindow *w)
{
    Pending *p = pendingFor(w);
    p->sinceFirst.invalidate();
    if (!m_documents.isDirty(w))
        return;
    const QString file = journalFile(w);
    HtmlEditor *ed = w->editor();
    const qsizetype length = ed->length();
    // While typing goes on only what changed is added; the whole text is written
    // again when the edits would outgrow it or anything is in doubt.
    if (p->journaled && !p->failed->exchange(false) && p->length == length && p->header == headerKey(w)) {
        if (!p->edited)
            return;
        qsizetype from = p->unchangedBefore;
        qsizetype keptAfter = p->unchangedAfter;
        // A surrogate pair is never cut in two.
        if (from > 0 && ed->textRange(int(from) - 1, int(from)).front().isHighSurrogate())
            --from;
        if (keptAfter > 0
            && ed->textRange(int(length - keptAfter), int(length - keptAfter) + 1).front().isLowSurrogate())
            --keptAfter;
        const qsizetype to = length - keptAfter;
        // Worked out after the surrogate adjustments, since it must fit the final range. With head
        // 10, tail 53, old length 100 and new length 103, 37 old characters give way to the 40
        // from 10 to 50.
        const qsizetype removed = p->baseLength - keptAfter - from;
        // An edit of 65536 characters or more goes out as a whole text. Added edits may total
        // 1048576 characters, or the size of the last whole text if that is larger.
        if (to - from < 65536 && p->appended + (to - from) < qMax<qsizetype>(p->snapshotLength, 1 << 20)) {
            RecoveryJournal::Edit edit;
            edit.at = from;
            edit.removed = removed;
            edit.text = ed->textRange(int(from), int(to));
            edit.changed = QDateTime::currentDateTime();
            p->appended += edit.text.size() + 64; // with the record's line
            p->baseLength = length;
            // The new record is now the base, so all of the text counts as unchanged until the
            // next edit.
            p->unchangedBefore = p->unchangedAfter = length;
            p->edited = false;
            // The task owns copies and shares the flag, so it can finish after the Pending record
            // is deleted.
            m_writer.start([file, edit, failed = p->failed] {
                if (!RecoveryJournal::append(file, edit))
                    failed->store(true);
            });
            return;
        }
    }
    const RecoveryJournal::Entry entry = entryFor(w);
    p->journaled = true;
    p->header = headerKey(w);
    p->snapshotLength = entry.text.size();
    p->appended = 0;
    p->length = p->baseLength = entry.text.size();
    p->unchangedBefore = p->unchangedAfter = p->length;
    p->edited = false;
    p->failed->store(false);
    m_writer.start([file, entry, failed = p->failed] {
        if (!RecoveryJournal::write(file, entry))
            failed->store(true);
    });
}

void Recovery::remove(DocumentWindow *w)
{
    // take removes the record from the hash before it is deleted, and stopping the timer keeps
    // flush from running for this window.
    if (Pending *p = m_pending.take(w)) {
        p->idle.stop();
        delete p;
    }
    const QString file = journalFile(w);
    // Queued on the same single thread, so the removal comes after writes already waiting and none
    // of them can bring the file back.
    m_writer.start([file] { QFile::remove(file); });
}

void Recovery::journalChanges()
{
    for (DocumentWindow *w : m_pending.keys())
        flush(w);
}

void Recovery::flushAll()
{
    // What follows writes on the calling thread, so the queue is emptied first; an older queued
    // write could otherwise land on top of the newer text.
    m_writer.waitForDone();
    for (DocumentWindow *w : m_documents.windows()) {
        if (!m_documents.isDirty(w))
            continue;
        RecoveryJournal::write(journalFile(w), entryFor(w));
        if (Pending *p = m_pending.value(w))
            p->journaled = false; // the next flush writes the whole text again
    }
}

void Recovery::offerOrphans()
{
    const QList<RecoveryJournal::Session> sessions =
        RecoveryJournal::orphanedSessions(UserPaths::recoveryFolder(), m_folder);
    if (sessions.isEmpty())
        return;
    QStringList lines;
    for (const RecoveryJournal::Session &s : sessions) {
        for (const RecoveryJournal::Found &f : s.journals) {
            if (!f.entry) {
                lines << QStringLiteral("(could not be read: %1)").arg(QFileInfo(f.file).fileName());
                continue;
            }
            lines << QStringLiteral("%1    %2    %3")
                         .arg(f.entry->caption,
                              f.entry->path.isEmpty() ? QStringLiteral("(not saved yet)") : f.entry->path,
                              QLocale::system().toString(f.entry->changed.toLocalTime(), QLocale::ShortFormat));
        }
    }
    RecoverDialog dialog(lines, m_parent);
    if (m_parent)
        DialogSupport::placeOverFrame(&dialog, m_parent->window());
    const int choice = dialog.exec();
    // Typing goes on in the frame at once, not in whatever the window manager picks next.
    m_documents.giveKeyboard();
    if (choice == RecoverDialog::RecoverAll)
        recover(sessions);
    // Any other choice leaves the session folders on disk. After a recovery they go only once
    // recover has returned.
    if (choice == RecoverDialog::RecoverAll || choice == RecoverDialog::DiscardAll)
        for (const RecoveryJournal::Session &s : sessions)
            QDir(s.folder).removeRecursively();
}

void Recovery::recover(const QList<RecoveryJournal::Session> &sessions)
{
    for (const RecoveryJournal::Session &s : sessions) {
        for (const RecoveryJournal::Found &f : s.journals) {
            if (!f.entry)
                continue;
            DocumentWindow *w = m_documents.makeWindow();
            const bool untitled = f.entry->path.isEmpty();
            // An untitled document takes the caption of its new slot, as every untitled one does.
            w->setCaption(untitled ? DocumentRegistry::untitledCaption(w->slot()) : f.entry->path.toUpper());
            w->setFilePath(f.entry->path);
            w->setFileFormat(f.entry->format);
            if (!untitled) {
                // Save compares with the file as it is now, so it never overwrites a newer one unasked.
                const DocumentFile::ReadResult onDisk = DocumentFile::read(f.entry->path);
                // A file that cannot be read gets no baseline, but the recovered text is still
                // opened under its path.
                if (onDisk.ok)
                    w->setFileBaseline(onDisk.content.text, onDisk.bytes);
                m_diskChanges.bind(w, f.entry->path);
            }
            m_documents.applyScreenFont(w->editor());
            w->setFileType(FileType::detect(f.entry->path, f.entry->text));
            w->editor()->loadText(f.entry->text);
            m_documents.show(w);
            // Has to come before flush, which does nothing for a document that is not dirty.
            m_documents.setDirty(w, true);
            flush(w); // journaled again under this editor at once
        }
    }
}
