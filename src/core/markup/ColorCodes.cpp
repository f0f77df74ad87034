/*
 * Finds the colour codes in one line and gives each its position and ARGB value. find() has the
 * line split into spans by the lexer for the document type, picks the stretches where a colour can
 * stand, and passes each to scan(). scan() matches hex, rgb() and word forms with one pattern and
 * converts them. Plain words count as colours only in CSS values and in the attributes that
 * namesAColor() lists, so "red" in ordinary prose is left alone.
 */
#include "core/markup/ColorCodes.h"

#include "core/html5/Html5.h"
#include "core/syntax/Lexers.h"

#include <QRegularExpression>

namespace ColorCodes {
namespace {

// Attributes whose plain value may be a colour name.
bool namesAColor(QStringView attribute)
{
    static const char *const names[] = {"style", "color", "bgcolor", "text",  "link",
                                        "vlink", "alink", "fill",    "stroke"};
    for (const char *n : names)
        if (attribute.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int channel(const QString &s)
{
    if (s.endsWith(QLatin1Char('%')))
        return qBound(0, int(s.chopped(1).toDouble() * 255 / 100 + 0.5), 255);
    return qBound(0, int(s.toDouble() + 0.5), 255);
}

void scan(QStringView line, int from, int to, bool names, QVector<Code> &out)
{
    // Group 1 is the hex digits, 2 to 4 the channels, 5 the optional alpha and 6 a word; the
    // branches below tell the forms apart by which group is filled. The lookahead after the hex
    // digits rejects "#12345" whole instead of taking its first three or four digits.
    static const QRegularExpression re(
        QStringLiteral("#([0-9a-fA-F]{8}|[0-9a-fA-F]{6}|[0-9a-fA-F]{3,4})(?![0-9A-Za-z_-])"
                       "|\\brgba?\\(\\s*([\\d.]+%?)\\s*[,\\s]\\s*([\\d.]+%?)\\s*[,\\s]\\s*([\\d.]+%?)"
                       "(?:\\s*[,/]\\s*([\\d.]+%?))?\\s*\\)"
                       "|(?<![0-9A-Za-z_#-])([A-Za-z]{3,20})(?![0-9A-Za-z_(-])"));
    // Matching runs on a copy of the stretch, so positions count from its start and from is added
    // back when a Code is stored.
    const QString part = line.mid(from, to - from).toString();
    auto it = re.globalMatch(part);
    while (it.hasNext()) {
        const auto m = it.next();
        unsigned argb = 0;
        if (!m.captured(1).isEmpty()) {
            QString hex = m.captured(1);
            if (hex.size() <= 4) {
                QString full;
                // Each short digit is doubled: "f80" becomes "ff8800", and a fourth digit becomes
                // the alpha pair.
                for (QChar c : hex)
                    full += QString(2, c);
                hex = full;
            }
            const unsigned v = hex.toUInt(nullptr, 16);
            // CSS writes alpha last but argb holds it first, so "#11223380" becomes 0x80112233.
            // Six digits carry no alpha and are made opaque.
            argb = hex.size() == 8 ? ((v & 0xFF) << 24) | (v >> 8) : 0xFF000000u | v;
        } else if (!m.captured(2).isEmpty()) {
            unsigned alpha = 255;
            if (!m.captured(5).isEmpty()) {
                const QString a = m.captured(5);
                // Alpha is a share of 1 or a percentage, unlike the channels, so 0.5 gives 127.5 +
                // 0.5 = 128.
                alpha = a.endsWith(QLatin1Char('%'))
                            ? unsigned(qBound(0.0, a.chopped(1).toDouble(), 100.0) * 2.55 + 0.5)
                            : unsigned(qBound(0.0, a.toDouble(), 1.0) * 255 + 0.5);
            }
            argb = (alpha << 24) | (unsigned(channel(m.captured(2))) << 16) | (unsigned(channel(m.captured(3))) << 8)
                   | unsigned(channel(m.captured(4)));
        } else {
            if (!names)
                continue;
            const int rgb = Html5::namedColor(m.captured(6));
            // Most words in a value are not colours, and -1 drops them.
            if (rgb < 0)
                continue;
            argb = 0xFF000000u | unsigned(rgb);
        }
        out.append(Code{from + int(m.capturedStart()), int(m.capturedLength()), argb});
    }
}

} // namespace

QVector<Code> find(QStringView line, HtmlLexer::State in, FileType::Type type)
{
    const Lexers::Lexer lexer = Lexers::forType(type);
    // A type without a lexer has no spans to search, so it yields no codes.
    if (!lexer.lexLine)
        return {};
    QVector<HtmlLexer::Span> spans;
    lexer.lexLine(line, in, spans);
    QVector<Code> out;
    QStringView attribute;
    int runStart = -1; // a CSS value, which its punctuation splits into several spans
    int runEnd = -1;
    // Scans the collected run and clears it, so calling this with no run open does nothing.
    const auto endRun = [&] {
        if (runStart >= 0)
            scan(line, runStart, runEnd, true, out);
        runStart = -1;
    };
    for (const HtmlLexer::Span &s : spans) {
        if (s.lang == HtmlLexer::Lang::Css) {
            // Spans of these kinds break a run, so a colour word inside a CSS comment or string is
            // not reported.
            const bool value = s.kind != HtmlLexer::Kind::Attribute && s.kind != HtmlLexer::Kind::Tag
                               && s.kind != HtmlLexer::Kind::CodeComment && s.kind != HtmlLexer::Kind::CodeString;
            if (!value) {
                endRun();
            } else {
                if (runStart < 0)
                    runStart = s.start;
                // The run stretches from the first span's start to the latest one's end, so
                // "rgb(1, 2, 3)" reaches the pattern in one piece.
                runEnd = s.start + s.length;
            }
            continue;
        }
        endRun();
        if (s.lang != HtmlLexer::Lang::Markup)
            continue;
        switch (s.kind) {
        case HtmlLexer::Kind::Attribute: {
            // Remembered for the value span that follows. The trailing "=" and blanks are cut,
            // since namesAColor() compares the whole name.
            attribute = line.mid(s.start, s.length);
            while (!attribute.isEmpty() && (attribute.back() == QLatin1Char('=') || attribute.back().isSpace()))
                attribute.chop(1);
            break;
        }
        case HtmlLexer::Kind::Value:
            // Hex and rgb() codes are found in any attribute's value; the flag only governs colour
            // names.
            scan(line, s.start, s.start + s.length, namesAColor(attribute), out);
            break;
        default:
            break;
        }
    }
    // A line can end inside a CSS value, and that last run would be lost without this call.
    endRun();
    return out;
}

} // namespace ColorCodes
