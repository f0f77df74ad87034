/*
 * Checks a style sheet in one pass over its characters and reports what it finds by line and
 * column. CssChecker::run skips comments and strings, and cuts the rest into pieces at "{", "}"
 * and ";". openBlock reads a piece as the head of a block, endPiece reads it as a declaration or
 * at-rule statement, and closeBlock finishes the last piece before dropping its block. These share
 * m_pieceStart and the stack of open blocks. css then sorts the findings and turns their offsets
 * into lines and columns.
 */
#include "core/check/TypeChecks.h"
#include "core/html5/Css.h"

#include <QSet>

#include <algorithm>

namespace TypeChecks {
namespace {

// A finding by its offset in the sheet; css works out the line and column afterwards.
struct Found {
    qsizetype at;
    PageProblems::Kind kind;
    QString message;
};

// True for at-rules whose block holds further rules, as "@media" does. Other at-rules, such as
// "@font-face", are taken to hold declarations, so a name missing here has the contents of its
// block checked as properties.
bool opensRules(QStringView atRule)
{
    for (const char *name : {"media", "supports", "layer", "container", "document", "-moz-document", "scope",
                             "starting-style", "keyframes", "-webkit-keyframes"})
        if (atRule.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class CssChecker
{
public:
    explicit CssChecker(QStringView text) : m_text(text) {}

    // Meant for one call per checker, as the blocks and findings gather in members. The findings
    // come in the order they are noticed, not by position: an unclosed "(" is reported only at a
    // later "{" or "}" or at the end.
    QVector<Found> run()
    {
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        m_pieceStart = 0;
        while (i < n) {
            const QChar c = m_text[i];
            if (c == QLatin1Char('/') && i + 1 < n && m_text[i + 1] == QLatin1Char('*')) {
                const qsizetype close = m_text.indexOf(QLatin1String("*/"), i + 2);
                if (close < 0) {
                    add(i, PageProblems::Kind::Error, QStringLiteral("This comment is never closed."));
                    i = n;
                    break;
                }
                i = close + 2;
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                qsizetype j = i + 1;
                // A backslash takes the next character with it, so an escaped quote does not end
                // the string and an escaped line break may stand in it. A backslash as the very
                // last character takes j to n + 1, hence the qMin below.
                while (j < n && m_text[j] != c && m_text[j] != QLatin1Char('\n'))
                    j += m_text[j] == QLatin1Char('\\') ? 2 : 1;
                if (j >= n || m_text[j] != c) {
                    add(i, PageProblems::Kind::Error, QStringLiteral("This string is never closed."));
                    // Go on from the line break, so one missing quote spoils only its own line.
                    i = qMin(j, n);
                    continue;
                }
                i = j + 1;
                continue;
            }
            if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
                m_brackets.append(i);
            } else if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
                const QChar open = c == QLatin1Char(')') ? QLatin1Char('(') : QLatin1Char('[');
                // A closer that does not match the innermost bracket is reported and removes
                // nothing, so the bracket that is open can still be closed properly.
                if (m_brackets.isEmpty() || m_text[m_brackets.last()] != open)
                    add(i, PageProblems::Kind::Error, QStringLiteral("This %1 closes nothing.").arg(c));
                else
                    m_brackets.removeLast();
            } else if (c == QLatin1Char(';') && !m_brackets.isEmpty()) {
                // Inside url(...) or a function: part of its text.
            } else if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char(';')) {
                // A bracket left open does not take the rest of the sheet with it.
                for (qsizetype b : std::as_const(m_brackets))
                    add(b, PageProblems::Kind::Error, QStringLiteral("This %1 is never closed.").arg(m_text[b]));
                // Forgetting them here also lets later ";" end declarations again, since a ";" is
                // passed over while a bracket is open.
                m_brackets.clear();
                if (c == QLatin1Char('{'))
                    openBlock(i);
                else if (c == QLatin1Char('}'))
                    closeBlock(i);
                else if (c == QLatin1Char(';'))
                    endPiece(i);
            }
            ++i;
        }
        for (qsizetype b : std::as_const(m_brackets))
            add(b, PageProblems::Kind::Error, QStringLiteral("This %1 is never closed.").arg(m_text[b]));
        // The last declaration may lack both its ";" and its "}", so it is checked here while its
        // block is still on the stack.
        endPiece(n);
        for (const Block &b : std::as_const(m_blocks))
            add(b.at, PageProblems::Kind::Error, QStringLiteral("This { is never closed."));
        return m_found;
    }

private:
    // An open "{" at offset `at`. `declarations` tells endPiece whether to check the pieces in it
    // as properties, and `names` has the lower-case properties set so far, to notice repeats.
    struct Block {
        qsizetype at;
        bool declarations;
        QSet<QString> names;
    };

    void add(qsizetype at, PageProblems::Kind kind, const QString &message)
    {
        m_found.append(Found{at, kind, message});
    }

    // Where a piece's own text starts, past spaces and comments.
    qsizetype skipBlank(qsizetype from, qsizetype to) const
    {
        // Returns `to` when nothing but spaces and comments is left, or when a comment has no end;
        // callers take a start at or past the end as an empty piece.
        while (from < to) {
            if (m_text[from].isSpace()) {
                ++from;
            } else if (m_text.mid(from).startsWith(QLatin1String("/*"))) {
                const qsizetype close = m_text.indexOf(QLatin1String("*/"), from + 2);
                from = close < 0 ? to : close + 2;
            } else {
                break;
            }
        }
        return from;
    }

    void checkAtRule(qsizetype at, qsizetype to)
    {
        qsizetype j = at + 1;
        while (j < to && (m_text[j].isLetterOrNumber() || m_text[j] == QLatin1Char('-')))
            ++j;
        const QStringView name = m_text.mid(at + 1, j - at - 1);
        if (!Css::isKnownAtRule(name))
            add(at, PageProblems::Kind::Warning, QStringLiteral("@%1 is not a known at-rule.").arg(name));
    }

    // Everything since the last piece is the head of this block. Only an at-rule name is checked
    // in it; a selector is accepted as it is. So in "@media print { a { color: red } }" the outer
    // block expects rules, the inner one declarations.
    void openBlock(qsizetype i)
    {
        const qsizetype start = skipBlank(m_pieceStart, i);
        bool declarations = true;
        if (start < i && m_text[start] == QLatin1Char('@')) {
            checkAtRule(start, i);
            qsizetype j = start + 1;
            while (j < i && (m_text[j].isLetterOrNumber() || m_text[j] == QLatin1Char('-')))
                ++j;
            declarations = !opensRules(m_text.mid(start + 1, j - start - 1));
        }
        m_blocks.append(Block{i, declarations, {}});
        m_pieceStart = i + 1;
    }

    void closeBlock(qsizetype i)
    {
        // Must come before the block is removed: in "a { color: red }" the declaration has no ";"
        // and is checked only here, against the block it belongs to.
        endPiece(i);
        if (m_blocks.isEmpty())
            add(i, PageProblems::Kind::Error, QStringLiteral("This } closes nothing."));
        else
            m_blocks.removeLast();
        m_pieceStart = i + 1;
    }

    // A declaration, an at-rule statement or stray text, ending at i.
    void endPiece(qsizetype i)
    {
        const qsizetype start = skipBlank(m_pieceStart, i);
        // Set before the early returns, so that the next piece starts in the right place whichever
        // way this one ends.
        m_pieceStart = i + 1;
        if (start >= i)
            return;
        if (m_text[start] == QLatin1Char('@')) {
            checkAtRule(start, i);
            return;
        }
        // Stray text outside a block, or directly inside one that holds rules, is passed over
        // without a report.
        if (m_blocks.isEmpty() || !m_blocks.last().declarations)
            return;
        // The colon is counted from start, not from the sheet's beginning. In " color: red;" start
        // is 1, colon is 5 and i is 11, so the value is the 4 characters from 7, trimmed to "red".
        // Later colons, as in a URL, stay in the value.
        const qsizetype colon = m_text.mid(start, i - start).indexOf(QLatin1Char(':'));
        if (colon < 0) {
            add(start, PageProblems::Kind::Error, QStringLiteral("A declaration needs a \":\" and a value."));
            return;
        }
        const QString name = m_text.mid(start, colon).trimmed().toString();
        const QStringView value = m_text.mid(start + colon + 1, i - start - colon - 1).trimmed();
        if (name.isEmpty()) {
            add(start, PageProblems::Kind::Error, QStringLiteral("A declaration needs a property name."));
            return;
        }
        if (!Css::isKnownProperty(name))
            add(start, PageProblems::Kind::Warning, QStringLiteral("%1 is not a known property.").arg(name));
        // A value that begins with "!" is a bare "!important" with nothing in front of it.
        if (value.isEmpty() || value.startsWith(QLatin1Char('!')))
            add(start, PageProblems::Kind::Error, QStringLiteral("%1 has no value.").arg(name));
        // Custom properties and vendors' are set again on purpose.
        const QString key = name.startsWith(QLatin1Char('-')) ? QString() : name.toLower();
        // The lower-case key makes "color" and "COLOR" the same property. The set belongs to the
        // innermost block, so a nested rule may set a property again without a warning.
        if (!key.isEmpty() && !m_blocks.last().names.contains(key))
            m_blocks.last().names.insert(key);
        else if (!key.isEmpty())
            add(start, PageProblems::Kind::Warning, QStringLiteral("%1 is set twice in this rule.").arg(name));
    }

    QStringView m_text;
    // Offset just past the last "{", "}" or ";" that ended a piece.
    qsizetype m_pieceStart = 0;
    QVector<Block> m_blocks;
    // Offsets of the "(" and "[" still open, innermost last.
    QVector<qsizetype> m_brackets;
    QVector<Found> m_found;
};

} // namespace

QVector<PageProblems::Problem> css(const QString &text)
{
    QVector<Found> found = CssChecker(text).run();
    // The line count below only moves forward, so the findings must be in order of position. The
    // stable sort keeps findings at the same place in the order they were added.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.at < b.at; });
    // Lines and columns in one pass; a column counts code points.
    QVector<PageProblems::Problem> out;
    out.reserve(found.size());
    int line = 1;
    qsizetype lineStart = 0;
    qsizetype counted = 0;
    for (const Found &f : std::as_const(found)) {
        for (; counted < f.at && counted < text.size(); ++counted)
            if (text[counted] == QLatin1Char('\n')) {
                ++line;
                lineStart = counted + 1;
            }
        PageProblems::Problem p;
        p.kind = f.kind;
        p.line = line;
        // Converting to UCS-4 makes a surrogate pair count as one: with 4 UTF-16 units before the
        // problem, two of them a pair, the column is 4.
        p.column = int(QStringView(text).mid(lineStart, f.at - lineStart).toUcs4().size()) + 1;
        p.message = f.message;
        out.append(p);
    }
    return out;
}

} // namespace TypeChecks
