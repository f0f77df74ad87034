/*
 * Checks XML and JSON text and reports the first error as a list of at most one problem, empty
 * when the text parses. Each check lets Qt's reader run, turns the place where it stopped into an
 * offset in the text, and errorAt makes the line and column from that offset. A PHP template is
 * blanked here at unchanged length, so places found in the result hold for the template too.
 */
#include "core/check/TypeChecks.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QXmlStreamReader>

namespace TypeChecks {

namespace {

// An error at `at` in text, its line and column counted as the checker places count them.
PageProblems::Problem errorAt(QStringView text, qsizetype at, const QString &message)
{
    at = qBound<qsizetype>(0, at, text.size());
    const QStringView before = text.left(at);
    const qsizetype lineStart = before.lastIndexOf(QLatin1Char('\n')) + 1;
    PageProblems::Problem p;
    p.kind = PageProblems::Kind::Error;
    p.line = int(before.count(QLatin1Char('\n'))) + 1;
    // Columns count code points, not UTF-16 units: after "a" and an emoji, which take three units,
    // the next character is at column 3.
    p.column = int(before.mid(lineStart).toUcs4().size()) + 1;
    p.message = message;
    return p;
}

} // namespace

QVector<PageProblems::Problem> xml(const QString &text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return {};
    // The reader stops after the markup it refuses: the mark goes on that markup's "<".
    const qsizetype stop = qBound<qsizetype>(0, reader.characterOffset(), text.size());
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), qMax<qsizetype>(0, stop - 1)) + 1;
    // At stop 0 a start of -1 would make lastIndexOf search from the end of the text.
    const qsizetype lt = stop > 0 ? text.lastIndexOf(QLatin1Char('<'), stop - 1) : -1;
    // A "<" on an earlier line is passed over, and the mark stays where the reader stopped.
    return {errorAt(text, lt >= lineStart ? lt : stop, reader.errorString())};
}

QVector<PageProblems::Problem> json(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QJsonParseError error;
    QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError)
        return {};
    // The reader counts bytes of UTF-8 and stops just after the character it refuses.
    QString read = QString::fromUtf8(utf8.left(qBound(0, error.offset, int(utf8.size()))));
    // Chopping the refused character leaves the length of the text before it, which is its offset;
    // a surrogate pair takes two units.
    if (!read.isEmpty())
        read.chop(read.size() > 1 && read.back().isLowSurrogate() ? 2 : 1);
    return {errorAt(text, read.size(), error.errorString())};
}

QString phpBlanked(const QString &text)
{
    QString out = text;
    qsizetype at = 0;
    while ((at = out.indexOf(QLatin1String("<?"), at)) >= 0) {
        // Starting two further on keeps the "?" of "<?>" from serving as the closing mark too.
        const qsizetype close = out.indexOf(QLatin1String("?>"), at + 2);
        // A block that is never closed runs to the end of the text.
        const qsizetype end = close < 0 ? out.size() : close + 2;
        for (qsizetype i = at; i < end; ++i)
            if (out[i] != QLatin1Char('\n'))
                out[i] = QLatin1Char(' ');
        at = end;
    }
    return out;
}

QString noCheckReason(FileType::Type type)
{
    using T = FileType::Type;
    if (type == T::Html || type == T::Php || type == T::Xml || type == T::Json || type == T::Css)
        return {};
    return QStringLiteral("There is no check for %1 files.").arg(FileType::name(type));
}

} // namespace TypeChecks
