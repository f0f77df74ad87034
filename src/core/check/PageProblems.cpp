/*
 * Orders and counts problems, and converts between their line and column and offsets in the text.
 * Lines end at LF alone. Columns count code points while offsets count UTF-16 units, so a
 * surrogate pair is one column but two units in both directions.
 */
#include "core/check/PageProblems.h"

#include <algorithm>

namespace PageProblems {

void sortByPosition(QVector<Problem> &problems)
{
    // Stable, so problems at the same place keep the order they were found in.
    std::stable_sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
}

QString title(const QVector<Problem> &problems)
{
    if (problems.isEmpty())
        return QStringLiteral("No problems found");
    const auto errors =
        std::count_if(problems.cbegin(), problems.cend(), [](const Problem &p) { return p.kind == Kind::Error; });
    // Whatever is not an error counts as a warning.
    const auto warnings = problems.size() - errors;
    const auto counted = [](qsizetype n, const char *one, const char *many) {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    return QStringLiteral("Problems: ") + counted(errors, "error", "errors") + QStringLiteral(", ")
           + counted(warnings, "warning", "warnings");
}

int offsetOf(const QString &text, int line, int column)
{
    qsizetype at = 0;
    for (int l = 1; l < line; ++l) {
        const qsizetype next = text.indexOf(QLatin1Char('\n'), at);
        if (next < 0)
            return int(text.size());
        at = next + 1;
    }
    for (int c = 1; c < column && at < text.size() && text.at(at) != QLatin1Char('\n'); ++c) {
        const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        at += pair ? 2 : 1;
    }
    return int(at);
}

Places::Places(QStringView text) : m_text(text)
{
    // The first line starts at 0 even in an empty text, so at() finds a line for any offset from
    // 0.
    m_starts.append(0);
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n'))
            m_starts.append(i + 1);
}

void Places::at(int offset, int *line, int *column, int *lineStart) const
{
    const auto it = std::upper_bound(m_starts.cbegin(), m_starts.cend(), offset);
    *line = int(it - m_starts.cbegin());
    const int start = m_starts[*line - 1];
    *column = 1;
    for (int i = start; i < offset; ++i)
        if (!m_text[i].isLowSurrogate())
            ++*column;
    if (lineStart)
        *lineStart = start;
}

void offsetsOf(const QString &text, QVector<Problem> &problems)
{
    int line = 1;
    qsizetype lineStart = 0;
    // The line only moves forward, so problems must come in line order; columns are counted afresh
    // from the line's start.
    for (Problem &p : problems) {
        while (line < p.line) {
            const qsizetype next = text.indexOf(QLatin1Char('\n'), lineStart);
            if (next < 0) {
                // Later problems past the last line then fail their search at once and also get
                // the text's end.
                lineStart = text.size();
                break;
            }
            lineStart = next + 1;
            ++line;
        }
        if (line < p.line) {
            p.offset = int(text.size());
            continue;
        }
        qsizetype at = lineStart;
        for (int c = 1; c < p.column && at < text.size() && text.at(at) != QLatin1Char('\n'); ++c) {
            const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
            at += pair ? 2 : 1;
        }
        p.offset = int(at);
    }
}

// "</div>" gives 6, "<img src" gives 4. A name or word is cut at 40 characters from the offset,
// and the result is at least 1, even at the text's end.
int markLength(const QString &text, int offset)
{
    int end = offset;
    // A tag: up to its name's end; otherwise the word.
    if (end < text.size() && text.at(end) == QLatin1Char('<'))
        ++end;
    if (end < text.size() && text.at(end) == QLatin1Char('/'))
        ++end;
    while (end < text.size() && end - offset < 40 && !text.at(end).isSpace() && text.at(end) != QLatin1Char('>')
           && text.at(end) != QLatin1Char('<'))
        ++end;
    if (end < text.size() && text.at(end) == QLatin1Char('>'))
        ++end;
    return qMax(1, end - offset);
}

} // namespace PageProblems
