/*
 * Stores a document's unsaved state as a journal: a text header, the whole text in UTF-8, then one
 * record for each later edit. write() lays down the header and text, append() adds edit records
 * behind them, and parse() rebuilds the latest state by replaying those records on the text.
 * orphanedSessions() walks the session folders whose lock it can take and parses the journals
 * found there. The writing and reading halves share the magic line, the header keys and the edit
 * prefix, so a change to one half must be matched in the other.
 */
#include "core/documents/RecoveryJournal.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>

namespace RecoveryJournal {

namespace {

const QByteArray kMagic = "HTML-Quendle-Journal 1\n";
const QByteArray kEdit = "@edit ";

// "utf-8" and "utf-8-bom" as journals have always said; other encodings by
// their converter's name, "+bom" when the file starts with a mark.
QByteArray encodingName(const DocumentFile::Format &f)
{
    if (f.encoding.compare("UTF-8", Qt::CaseInsensitive) == 0)
        return f.bom ? "utf-8-bom" : "utf-8";
    return f.encoding + (f.bom ? "+bom" : "");
}

// Reverses encodingName(). "utf-8-bom" has to be tested by itself because it ends in "-bom", not
// "+bom"; "windows-1252+bom" loses its last four characters and sets the mark.
void readEncodingName(const QByteArray &value, DocumentFile::Format &f)
{
    f.bom = value == "utf-8-bom" || value.endsWith("+bom");
    if (value == "utf-8" || value == "utf-8-bom")
        f.encoding = "UTF-8";
    else if (value == "latin-1")
        f.encoding = "ISO-8859-1"; // one byte, one character, as such journals were written
    else
        f.encoding = value.endsWith("+bom") ? value.chopped(4) : value;
}

QByteArray breakName(DocumentFile::LineBreak b)
{
    switch (b) {
    case DocumentFile::LineBreak::CrLf:
        return "crlf";
    case DocumentFile::LineBreak::Cr:
        return "cr";
    case DocumentFile::LineBreak::Lf:
        break;
    }
    return "lf";
}

// Header values are one line each: line breaks in a caption or path are escaped.
QByteArray headerValue(const QString &s)
{
    // A percent sign is itself escaped, as it is not in the list of characters left alone, so a
    // path holding "%20" comes back unchanged. With line breaks escaped too, a value cannot form
    // the blank line that ends the header.
    return s.toUtf8().toPercentEncoding(" /:!#$&'()*+,;=?@[]~");
}

} // namespace

namespace {

// Everything before the text, which says how long the text is.
QByteArray headerOf(const Entry &e, qsizetype textLength)
{
    QByteArray out = kMagic;
    out += "caption: " + headerValue(e.caption) + '\n';
    out += "path: " + headerValue(e.path) + '\n';
    out += "encoding: " + encodingName(e.format) + '\n';
    out += "line-breaks: " + breakName(e.format.lineBreak) + '\n';
    out += "changed: " + e.changed.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    // Counted in UTF-8 bytes, not characters, because parse() cuts the text out of the raw bytes.
    out += "length: " + QByteArray::number(textLength) + '\n';
    out += '\n';
    return out;
}

} // namespace

QByteArray serialise(const Entry &e)
{
    const QByteArray text = e.text.toUtf8();
    return headerOf(e, text.size()) + text;
}

std::optional<Entry> parse(const QByteArray &bytes)
{
    if (!bytes.startsWith(kMagic))
        return std::nullopt;
    // The search starts on the magic line's own line break, so a header without any lines is also
    // found to end. The first blank line is the right one even when the text has blank lines of
    // its own.
    const qsizetype headerEnd = bytes.indexOf("\n\n", kMagic.size() - 1);
    if (headerEnd < 0)
        return std::nullopt;
    Entry e;
    qsizetype length = -1;
    const QList<QByteArray> lines = bytes.mid(kMagic.size(), headerEnd - kMagic.size() + 1).split('\n');
    for (const QByteArray &line : lines) {
        // Only the first ": " separates, so a caption such as "a: b" stays whole. Lines without
        // one, like the empty piece after the last line break, and unknown keys are skipped.
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon);
        const QByteArray value = line.mid(colon + 2);
        if (key == "caption")
            e.caption = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        else if (key == "path")
            e.path = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        else if (key == "encoding")
            readEncodingName(value, e.format);
        else if (key == "line-breaks")
            e.format.lineBreak = value == "crlf" ? DocumentFile::LineBreak::CrLf
                                 : value == "cr" ? DocumentFile::LineBreak::Cr
                                                 : DocumentFile::LineBreak::Lf;
        else if (key == "changed")
            e.changed = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
        else if (key == "length")
            length = value.toLongLong();
    }
    // A journal cut short (a crash while it was written elsewhere) is not trusted.
    const qsizetype textStart = headerEnd + 2;
    if (length < 0 || bytes.size() - textStart < length || e.caption.isEmpty())
        return std::nullopt;
    e.text = QString::fromUtf8(bytes.constData() + textStart, length);
    // Then the edits, in the order they were made, up to the first that is incomplete or does not fit.
    qsizetype at = textStart + length;
    while (at < bytes.size()) {
        const qsizetype lineEnd = bytes.indexOf('\n', at);
        if (lineEnd < 0 || !QByteArrayView(bytes).sliced(at, lineEnd - at).startsWith(kEdit))
            break;
        // The time is written without spaces, so a complete record line splits into exactly four
        // fields.
        const QList<QByteArray> fields = bytes.mid(at + kEdit.size(), lineEnd - at - kEdit.size()).split(' ');
        if (fields.size() != 4)
            break;
        bool ok1 = false, ok2 = false, ok3 = false;
        const qsizetype editAt = fields[0].toLongLong(&ok1);
        const qsizetype removed = fields[1].toLongLong(&ok2);
        const qsizetype size = fields[2].toLongLong(&ok3);
        const QDateTime changed = QDateTime::fromString(QString::fromLatin1(fields[3]), Qt::ISODateWithMs);
        const qsizetype textAt = lineEnd + 1;
        // Position and removed count are in QString units of the text as the earlier edits left
        // it, while size is in bytes. The limits are checked by subtraction, so huge numbers
        // cannot overflow a sum. A size of 2 needs at least 3 bytes left: the text and its closing
        // line break.
        if (!ok1 || !ok2 || !ok3 || editAt < 0 || removed < 0 || size < 0 || editAt > e.text.size()
            || removed > e.text.size() - editAt || !changed.isValid() || size >= bytes.size() - textAt
            || bytes[textAt + size] != '\n')
            break;
        e.text.replace(editAt, removed, QString::fromUtf8(bytes.constData() + textAt, size));
        e.changed = changed;
        at = textAt + size + 1;
    }
    return e;
}

// Putting "é" in place of two characters at 5 gives "@edit 5 2 2" and the time, the last 2 being
// the bytes of "é". The size lets the inserted text hold line breaks, or even "@edit ", without
// being taken for a record.
QByteArray serialise(const Edit &edit)
{
    const QByteArray text = edit.text.toUtf8();
    return kEdit + QByteArray::number(edit.at) + ' ' + QByteArray::number(edit.removed) + ' '
           + QByteArray::number(text.size()) + ' ' + edit.changed.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n'
           + text + '\n';
}

bool append(const QString &file, const Edit &edit)
{
    QFile out(file);
    // Opening for append would create a missing file, and a journal of edits without the header
    // and text could not be parsed.
    if (!out.exists() || !out.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray record = serialise(edit);
    // A record cut short at the end of the file is left out by parse(), which keeps the edits
    // before it.
    return out.write(record) == record.size() && out.flush();
}

bool write(const QString &file, const Entry &entry)
{
    // QSaveFile writes to a temporary file and replaces the journal only in commit(), so a failure
    // leaves the earlier journal and its edits in place. Success drops those edit records, so
    // entry must already include them.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The text goes out as it is encoded, not copied once more behind its header.
    const QByteArray text = entry.text.toUtf8();
    const QByteArray header = headerOf(entry, text.size());
    if (out.write(header) != header.size() || out.write(text) != text.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QList<Session> orphanedSessions(const QString &recoveryFolder, const QString &own)
{
    QList<Session> out;
    const QDir root(recoveryFolder);
    const QStringList folders = root.entryList({QStringLiteral("session-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : folders) {
        const QString folder = root.filePath(name);
        // Compared as folders rather than strings, so a trailing slash in own makes no difference.
        if (QDir(folder) == QDir(own))
            continue;
        // A live editor holds this lock; a dead one's lock is stale and can be taken.
        QLockFile lock(folder + QStringLiteral("/lock"));
        // A zero timeout gives up at once instead of waiting for a running editor.
        if (!lock.tryLock(0))
            continue;
        Session s;
        s.folder = folder;
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name);
        for (const QString &f : files) {
            QFile in(QDir(folder).filePath(f));
            Found found;
            found.file = in.fileName();
            if (in.open(QIODevice::ReadOnly))
                found.entry = parse(in.readAll());
            // Added even when it could not be opened or parsed, with no entry set: the file is
            // still reported, and its folder does not count as empty and get deleted below.
            s.journals.append(found);
        }
        // Released before the folder may be removed, since the lock file lies inside it and
        // Windows does not delete a file held open.
        lock.unlock();
        if (!s.journals.isEmpty())
            out.append(s);
        else
            QDir(folder).removeRecursively();
    }
    return out;
}

} // namespace RecoveryJournal
