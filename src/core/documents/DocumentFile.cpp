/*
 * Loads document bytes into text with LF breaks and writes text back in the encoding, byte order
 * mark and line breaks it came with. read checks the path, takes all the bytes and decodes them,
 * and the Format found there is what encode needs later to restore the file's form. write takes
 * finished bytes and normally replaces the target through a temporary file. Where that would split
 * hard links, or no temporary file can be opened for an existing target, it overwrites the file in
 * place after making a backup.
 */
#include "core/documents/DocumentFile.h"

#include "core/documents/TextEncoding.h"
#include "core/settings/UserPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DocumentFile {

namespace {

QString toLf(const QString &s, LineBreak &found)
{
    found = LineBreak::Lf;
    const int cr = s.indexOf(QLatin1Char('\r'));
    const int lf = s.indexOf(QLatin1Char('\n'));
    if (cr < 0)
        return s; // LF only, or no breaks at all
    // The earlier break decides: "a\r\nb\n" counts as CR LF and "a\rb\n" as CR. A text whose first
    // LF comes before any CR stays LF, though its later CRs are still converted below.
    if (lf < 0 || cr < lf)
        found = (cr + 1 < s.size() && s.at(cr + 1) == QLatin1Char('\n')) ? LineBreak::CrLf : LineBreak::Cr;
    QString out = s;
    // The pairs go first; otherwise each CR LF would become two line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace

QString lineBreakName(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::CrLf:
        return QStringLiteral("CR LF");
    case LineBreak::Cr:
        return QStringLiteral("CR");
    case LineBreak::Lf:
        break;
    }
    return QStringLiteral("LF");
}

Decoded decode(const QByteArray &bytes, const QByteArray &encoding)
{
    Decoded out;
    QString text;
    // NUL bytes near the start and no byte order mark: most likely not a page.
    const bool marked = bytes.startsWith(TextEncoding::bom("UTF-8")) || bytes.startsWith(TextEncoding::bom("UTF-16LE"))
                        || bytes.startsWith(TextEncoding::bom("UTF-16BE"))
                        || bytes.startsWith(TextEncoding::bom("UTF-32BE"));
    if (!encoding.isEmpty()) {
        const QByteArray mark = TextEncoding::bom(encoding);
        // A mark is cut off only if it belongs to the encoding asked for; another encoding's mark
        // stays in the bytes to be decoded.
        out.format.bom = !mark.isEmpty() && bytes.startsWith(mark);
        out.format.encoding = encoding;
        text = TextEncoding::decodeAnyway(out.format.bom ? bytes.mid(mark.size()) : bytes, encoding);
    } else if (!marked && bytes.left(8192).contains('\0') && !TextEncoding::decode(bytes, TextEncoding::Utf8)) {
        out.binary = true;
        out.format.encoding = TextEncoding::Windows1252;
        // The dereference relies on this decode giving a value, as one through a single-byte table
        // does for any bytes.
        text = *TextEncoding::decode(bytes, TextEncoding::Windows1252);
    } else {
        TextEncoding::Detected found = TextEncoding::detect(bytes);
        out.format.encoding = found.name;
        out.format.bom = found.bomLength > 0;
        text = std::move(found.text);
    }
    // Runs for all three ways of decoding, so the text has LF breaks and the format its line-break
    // convention whichever was taken.
    out.text = toLf(text, out.format.lineBreak);
    return out;
}

Encoded encode(const QString &text, const Format &format)
{
    // The breaks are widened before encoding, so that in UTF-16, for example, the CR is encoded
    // like any other character.
    QString withBreaks = text;
    if (format.lineBreak == LineBreak::CrLf)
        withBreaks.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    else if (format.lineBreak == LineBreak::Cr)
        withBreaks.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    Encoded out;
    TextEncoding::Encoded e = TextEncoding::encode(withBreaks, format.encoding);
    if (e.firstUnfit >= 0) {
        // Said where the user typed it: an offset in the text with LF breaks.
        out.firstUnfit = TextEncoding::encode(text, format.encoding).firstUnfit;
        return out;
    }
    out.bytes = format.bom ? TextEncoding::bom(format.encoding) + e.bytes : e.bytes;
    return out;
}

FileCheck inspect(const QString &path)
{
    FileCheck c;
    struct stat st;
    // stat follows symbolic links, so a link is judged by the file it points at, and a dangling
    // one fails here.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        c.error = qt_error_string(errno);
        return c;
    }
    if (S_ISDIR(st.st_mode)) {
        c.error = QStringLiteral("It is a folder, not a file.");
        return c;
    }
    if (!S_ISREG(st.st_mode)) {
        c.error = QLatin1Char('[') + path + QStringLiteral("] is not a regular file.");
        return c;
    }
    c.size = st.st_size;
    c.ok = true;
    return c;
}

DiskStamp stampOf(const QString &path)
{
    DiskStamp d;
    struct stat st;
    // A file that cannot be examined gives the default stamp, with exists false and size -1, which
    // differs from the stamp of any existing file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return d;
    d.exists = true;
    d.size = st.st_size;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    d.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return d;
}

ReadResult read(const QString &path)
{
    ReadResult r;
    const FileCheck check = inspect(path);
    if (!check.ok) {
        r.error = check.error;
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    try {
        const QByteArray bytes = f.readAll();
        // readAll returns what it got even after a failure, so only the error state tells a short
        // read from a whole one.
        if (f.error() != QFileDevice::NoError) {
            r.error = f.errorString();
            return r;
        }
        r.content = decode(bytes);
        r.bytes = bytes;
    } catch (const std::bad_alloc &) {
        // Both parts are dropped, so a failed read never hands over bytes without their decoded
        // text.
        r.content = Decoded();
        r.bytes.clear();
        r.error = QStringLiteral("There is not enough memory to open it.");
        return r;
    }
    r.ok = true;
    return r;
}

namespace {

// The system's own words for the last error, where Qt only knows "Unknown error".
QString reason(const QFileDevice &file, int savedErrno)
{
    if (file.error() != QFileDevice::NoError && file.errorString() != QStringLiteral("Unknown error"))
        return file.errorString();
    return qt_error_string(savedErrno);
}

// Writes all the bytes and syncs them to disk. A single write may take only part of them, so the
// loop goes on from done; on false, errno holds the cause.
bool writeAllTo(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            // A signal came before anything was written, so the same piece is tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return ::fsync(fd) == 0;
}

// Overwrites the file itself, so hard links and a folder the user cannot
// write do not stand in the way.  The old content goes to the backup folder
// first and is synced, so a failure half-way still leaves a whole copy.
WriteResult writeInPlace(const QString &target, const QByteArray &bytes, const QString &backupFolder)
{
    WriteResult r;
    QFile old(target);
    if (!old.open(QIODevice::ReadOnly)) {
        r.error = old.errorString();
        return r;
    }
    const QByteArray previous = old.readAll();
    old.close();

    QDir().mkpath(backupFolder);
    // The process number keeps two running instances from using the same backup for files of the
    // same name.
    const QString backup = backupFolder + QStringLiteral("/previous-")
                           + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
                           + QFileInfo(target).fileName();
    QSaveFile copy(backup);
    // The commit must succeed before the target is opened below, because O_TRUNC empties the
    // target at once.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(previous) != previous.size() || !copy.commit()) {
        r.error = QStringLiteral("No safe copy of the old content could be made in [") + backupFolder
                  + QStringLiteral("]: ") + reason(copy, errno);
        return r;
    }

    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    const bool written = fd >= 0 && writeAllTo(fd, bytes);
    // Saved before close, which may set errno itself.
    const int savedErrno = errno;
    if (fd >= 0)
        ::close(fd);
    if (!written) {
        r.error = qt_error_string(savedErrno) + QStringLiteral("\r\nThe old content is kept in [") + backup
                  + QStringLiteral("].");
        return r;
    }
    // Reached only after the new content is synced; until then the backup may be the one whole
    // copy.
    QFile::remove(backup);
    r.ok = true;
    return r;
}

} // namespace

WriteResult write(const QString &path, const QByteArray &bytes, const BeforeCommit &hook, const QString &backupFolder)
{
    WriteResult r;
    QString target = path;
    const QFileInfo info(path);
    // A link to a missing file has no canonical path, so the target it names is used and that file
    // is created.
    if (info.isSymLink()) {
        // Replace the file the link points at, never the link itself.
        const QString resolved = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
        if (!resolved.isEmpty())
            target = resolved;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir()) {
        r.error = QStringLiteral("It is a folder, not a file.");
        return r;
    }
    if (targetInfo.exists() && !targetInfo.isWritable()) {
        r.error = QStringLiteral("The file is read-only.");
        return r;
    }
    const QString backups = backupFolder.isEmpty() ? UserPaths::recoveryFolder() : backupFolder;
    struct stat before;
    // Also fills before, whose link count, owner and mode are used below; they may be read only
    // when existed is true.
    const bool existed = ::stat(QFile::encodeName(target).constData(), &before) == 0;
    // A rename would leave the file's other names with the old text.
    if (existed && before.st_nlink > 1)
        return writeInPlace(target, bytes, backups);

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        const int savedErrno = errno;
        // An existing file may be writable although its folder is not; a new file has nothing to
        // overwrite, so there the failure is final.
        if (existed)
            return writeInPlace(target, bytes, backups);
        r.error = reason(out, savedErrno);
        return r;
    }
    // The owner is set before the mode, because changing the owner can clear the set-user-ID and
    // set-group-ID bits. A refused change of owner does not stop the save.
    if (existed) {
        // The new file takes the old one's owner, group (where we may set them) and exact mode.
        if (::fchown(out.handle(), before.st_uid, before.st_gid) != 0)
            (void)::fchown(out.handle(), uid_t(-1), before.st_gid);
        ::fchmod(out.handle(), before.st_mode & 07777);
    }
    // Flushing here brings out errors such as a full disk while the target is still untouched, and
    // lets the hook see the complete temporary file.
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        r.error = reason(out, errno);
        // After cancelWriting, commit discards the temporary file instead of renaming it over the
        // target.
        out.cancelWriting();
        out.commit();
        return r;
    }
    if (hook && !hook(target)) {
        r.error = QStringLiteral("The write was interrupted.");
        out.cancelWriting();
        out.commit();
        return r;
    }
    if (!out.commit()) {
        r.error = reason(out, errno);
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace DocumentFile
