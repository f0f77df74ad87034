#include "core/documents/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace DocumentFile {

namespace {

const QByteArray kBom("\xEF\xBB\xBF", 3);

QString toLf(const QString &s, LineBreak &found)
{
    found = LineBreak::Lf;
    const int cr = s.indexOf(QLatin1Char('\r'));
    const int lf = s.indexOf(QLatin1Char('\n'));
    if (cr < 0)
        return s; // LF only, or no breaks at all
    if (lf < 0 || cr < lf)
        found = (cr + 1 < s.size() && s.at(cr + 1) == QLatin1Char('\n')) ? LineBreak::CrLf : LineBreak::Cr;
    QString out = s;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace

Decoded decode(const QByteArray &bytes)
{
    Decoded out;
    QByteArray body = bytes;
    out.format.encoding = Encoding::Utf8;
    if (bytes.startsWith(kBom)) {
        out.format.encoding = Encoding::Utf8Bom;
        body = bytes.mid(kBom.size());
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (utf8.hasError()) {
        out.format.encoding = Encoding::Latin1;
        text = QString::fromLatin1(bytes);
    }
    out.text = toLf(text, out.format.lineBreak);
    return out;
}

QByteArray encode(const QString &text, Format &format)
{
    QString withBreaks = text;
    if (format.lineBreak == LineBreak::CrLf)
        withBreaks.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    else if (format.lineBreak == LineBreak::Cr)
        withBreaks.replace(QLatin1Char('\n'), QLatin1Char('\r'));

    if (format.encoding == Encoding::Latin1) {
        const bool fits =
            std::all_of(withBreaks.cbegin(), withBreaks.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
        if (fits)
            return withBreaks.toLatin1();
        format.encoding = Encoding::Utf8;
    }
    QByteArray bytes = withBreaks.toUtf8();
    if (format.encoding == Encoding::Utf8Bom)
        bytes.prepend(kBom);
    return bytes;
}

ReadResult read(const QString &path)
{
    ReadResult r;
    const QFileInfo info(path);
    if (info.isDir()) {
        r.error = QStringLiteral("It is a folder, not a file.");
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.content = decode(bytes);
    r.ok = true;
    return r;
}

WriteResult write(const QString &path, const QByteArray &bytes, const BeforeCommit &hook)
{
    WriteResult r;
    QString target = path;
    const QFileInfo info(path);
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
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        r.error = out.errorString();
        return r;
    }
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        r.error = out.errorString();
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
        r.error = out.errorString();
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace DocumentFile
