#pragma once

#include "core/documents/DocumentFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The unsaved text of one document, kept on disk so a crash, a kill or a
// power cut loses nothing.  Each running editor keeps its journals in a
// session folder of its own under the recovery folder, held by a lock file;
// a session folder whose lock can be taken belongs to an editor that is gone.
namespace RecoveryJournal {

struct Entry {
    QString caption;
    QString path; // empty while untitled
    DocumentFile::Format format;
    QDateTime changed;
    QString text; // LF line breaks, as the editor holds it
};

QByteArray serialise(const Entry &entry);
// Nothing for a damaged or foreign file.
std::optional<Entry> parse(const QByteArray &bytes);

// Writes atomically (temporary file + rename); false when the disk refused.
bool write(const QString &file, const Entry &entry);

// What changed since the journal's last record: at `at`, `removed`
// characters gave way to `text`.  Appending one costs what was typed, not
// the whole page; a record cut short by a crash is left out when read, so
// the journal falls back to the record before it.
struct Edit {
    qsizetype at = 0;
    qsizetype removed = 0;
    QString text;
    QDateTime changed;
};
QByteArray serialise(const Edit &edit);
// Adds the record at the end of an existing journal; false when the disk refused.
bool append(const QString &file, const Edit &edit);

struct Found {
    QString file;
    std::optional<Entry> entry; // nothing: the journal could not be read
};
struct Session {
    QString folder;
    QList<Found> journals;
};
// The journals of editors that are no longer running, skipping own.
QList<Session> orphanedSessions(const QString &recoveryFolder, const QString &own);

} // namespace RecoveryJournal
