/*
 * Answers questions about a place in a page by re-reading the text before it; nothing is kept
 * between calls, and the caller passes the text anew. The comment, code, PHP and quoted-value
 * tests look back at most kLookBack characters, while the element functions take their own limit.
 * openElements keeps a stack of open tags, innermostOpen takes its top, and enclosingElement
 * repeats that lookup outwards until TagMatcher finds an end tag at or past the caret.
 * startTagEndingAt goes the other way, from a ">" back to its "<", and asks isMarkupAt whether
 * that "<" counts.
 */
#include "core/assist/MarkupContext.h"

#include "core/html5/Html5.h"
#include "core/syntax/HtmlNames.h"
#include "core/syntax/TagMatcher.h"
#include "core/syntax/TagTokens.h"

#include <QVector>

namespace MarkupContext {

// The last "<!--" in the look-back decides: with no "-->" between it and `at`, the place is
// inside. A caret in the middle of a "-->" is still inside, because the text examined stops at
// `at`.
bool inComment(QStringView text, int at)
{
    at = qBound(0, at, int(text.size()));
    const int from = qMax(0, at - kLookBack);
    const QStringView before = text.mid(from, at - from);
    const qsizetype open = before.lastIndexOf(QLatin1String("<!--"));
    return open >= 0 && before.indexOf(QLatin1String("-->"), open + 4) < 0;
}

// Takes the last "<script" or "<style" in the look-back and requires that its start tag has ended
// and that no matching end tag follows it. A caret still in the start tag itself gives an empty
// result.
QString codeElementAt(QStringView text, int at)
{
    at = qBound(0, at, int(text.size()));
    const int from = qMax(0, at - kLookBack);
    const QStringView before = text.mid(from, at - from);
    for (const char *code : {"script", "style"}) {
        const QString start = QLatin1Char('<') + QLatin1String(code);
        const QString end = QLatin1String("</") + QLatin1String(code);
        const qsizetype s = before.lastIndexOf(start, -1, Qt::CaseInsensitive);
        if (s < 0)
            continue;
        const qsizetype gt = before.indexOf(QLatin1Char('>'), s);
        if (gt >= 0 && before.indexOf(end, s, Qt::CaseInsensitive) < 0) {
            // The name must stop here, so that "<scripts>" or "<style-x>" is not taken for a code
            // element.
            const QChar after = s + start.size() < before.size() ? before[s + start.size()] : QChar();
            if (after == QLatin1Char('>') || after.isSpace())
                return QLatin1String(code);
        }
    }
    return {};
}

// Unlike the other lookups, a negative `at` stands for the end of the text, so it is replaced
// before the clamping, which would turn it into 0.
bool inPhpBlock(QStringView text, int at)
{
    at = at < 0 ? int(text.size()) : qBound(0, at, int(text.size()));
    const int from = qMax(0, at - kLookBack);
    const QStringView before = text.mid(from, at - from);
    const qsizetype open = before.lastIndexOf(QLatin1String("<?"));
    return open >= 0 && before.indexOf(QLatin1String("?>"), open + 2) < 0;
}

bool inCommentOrCode(QStringView text, int at)
{
    return inComment(text, at) || !codeElementAt(text, at).isEmpty();
}

// For `<a href="x` with `at` 10, the name ends at 2, the quote at 8 follows "=" and is still open
// when the scan reaches 10, so the answer is true. With `at` 8, before the quote, it is false.
bool inQuotedValue(QStringView text, int at)
{
    at = qBound(0, at, int(text.size()));
    // Read forward from within the look-back as a page is read: tags, their quotes,
    // comments, and the raw text of scripts and styles, whose quotes are not values.
    int i = qMax(0, at - kLookBack);
    while (i < at) {
        const int lt = int(text.indexOf(QLatin1Char('<'), i));
        if (lt < 0 || lt >= at)
            return false;
        if (text.mid(lt, 4) == QLatin1String("<!--")) {
            const int close = int(text.indexOf(QLatin1String("-->"), lt + 4));
            // The comment reaches up to or past `at`, so quotes there are plain text.
            if (close < 0 || close + 3 > at)
                return false;
            i = close + 3;
            continue;
        }
        const bool closing = lt + 1 < text.size() && text[lt + 1] == QLatin1Char('/');
        const int nameStart = lt + (closing ? 2 : 1);
        // A "<" with no letter after it, as in "a < b", starts no tag. Moving on by one character
        // lets the next "<" be looked at in its turn.
        if (nameStart >= text.size() || !text[nameStart].isLetter()) {
            i = lt + 1;
            continue;
        }
        int j = nameStart;
        while (j < text.size() && HtmlNames::isNameChar(text[j]))
            ++j;
        QChar quote;
        // Only a ">" outside quotes ends the tag, so k stops either on that ">" or at `at`.
        int k = j;
        for (; k < at; ++k) {
            const QChar c = text[k];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // A quote opens a value only after "=", as HTML reads it.
                int e = k - 1;
                while (e >= j && text[e].isSpace())
                    --e;
                if (e >= j && text[e] == QLatin1Char('='))
                    quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
        }
        // No ">" came before `at`, so the place is in this tag, and the quote still open at that
        // point gives the answer.
        if (k >= at)
            return !quote.isNull();
        i = k + 1;
        if (!closing) {
            const QStringView name = text.mid(nameStart, j - nameStart);
            for (const char *code : {"script", "style"}) {
                if (name.compare(QLatin1String(code), Qt::CaseInsensitive) != 0)
                    continue;
                // The text of a script or style is jumped over as a whole; a string such as "<b
                // title=" in it would otherwise be read as a tag. Reading resumes at the "</",
                // which is then handled like other end tags.
                const int end = int(text.indexOf(QLatin1String("</") + QLatin1String(code), i, Qt::CaseInsensitive));
                if (end < 0 || end >= at)
                    return false;
                i = end;
            }
        }
    }
    return false;
}

// Finds the nearest "<" before the ">", then reads forward from it to confirm that the two belong
// together. For "<br/>" with gt 4 the result is start 0, name "br" and selfClosed true. Each
// failed test returns `none`, whose start is -1.
StartTag startTagEndingAt(QStringView text, int gt)
{
    StartTag none;
    if (gt < 0 || gt >= text.size() || text[gt] != QLatin1Char('>'))
        return none;
    const int from = qMax(0, gt - kLookBack);
    const int lt = int(text.mid(from, gt - from).lastIndexOf(QLatin1Char('<')));
    if (lt < 0)
        return none;
    const int start = from + lt;
    // Rejects "<>", and also end tags and "<!", where no letter follows the "<".
    if (start + 1 >= gt || !text[start + 1].isLetter())
        return none;
    // Read the tag from its "<": the ">" must be its end, not one inside a value.
    int i = start + 1;
    while (i < gt && HtmlNames::isNameChar(text[i]))
        ++i;
    const QString name = text.mid(start + 1, i - start - 1).toString();
    if (TagTokens::tagEnd(text, i, gt + 1) != gt)
        return none;
    // The nearest "<" may itself stand in a comment, in code or in a quoted value, where it begins
    // no tag.
    if (!isMarkupAt(text, start))
        return none;
    return StartTag{start, name, text[gt - 1] == QLatin1Char('/')};
}

QString innermostOpen(QStringView text, int at, int limit)
{
    const QVector<Open> open = openElements(text, at, limit);
    return open.isEmpty() ? QString() : open.last().name;
}

// Reads tokens forward from `limit` characters before `at`, pushing start tags and popping on end
// tags. An element opened before that window is missing from the result, and an end tag that
// matches nothing on the stack is ignored.
QVector<Open> openElements(QStringView text, int at, int limit)
{
    at = qBound(0, at, int(text.size()));
    const int from = qMax(0, at - limit);
    QVector<Open> stack;
    int i = from;
    TagTokens::Token t;
    while (i < at && TagTokens::next(text, i, at, &t)) {
        if (t.kind == TagTokens::Kind::Comment || t.kind == TagTokens::Kind::Declaration) {
            // A comment or declaration without an end takes up the rest, which ends the loop.
            i = t.end < 0 ? at : t.end;
            continue;
        }
        const int j = t.nameEnd;
        const QString name = t.name(text).toString();
        const QString lower = name.toLower();
        // The rest of the tag; a tag still open at `at` is not an element yet.
        const int k = TagTokens::tagEnd(text, j, at);
        if (k < 0) {
            // Still open at `at`, or cut short by another "<" (passed over).
            const qsizetype gt = text.indexOf(QLatin1Char('>'), j);
            if (gt < 0 || gt >= at)
                break;
            // Go on just after the name, so that the "<" that cut this tag short is read as a
            // token of its own.
            i = j;
            continue;
        }
        const bool selfClosed = text[k - 1] == QLatin1Char('/');
        i = k + 1;
        if (t.kind == TagTokens::Kind::EndTag) {
            // Close the nearest open element of that name, and whatever was left open inside it.
            for (qsizetype s = stack.size() - 1; s >= 0; --s) {
                // With div, p and b open, "</p>" matches at s = 1 and resizes the stack to 1: b
                // goes along with p, and div stays.
                if (stack[s].name.compare(lower, Qt::CaseInsensitive) == 0) {
                    stack.resize(s);
                    break;
                }
            }
            continue;
        }
        // These have no content and no end tag to pop them, so pushing them would leave them open
        // for the rest of the read.
        if (selfClosed || Html5::isVoid(lower))
            continue;
        if (TagTokens::isRawText(lower)) {
            const int end = TagTokens::rawTextEnd(text, i, lower);
            if (end < 0 || end >= at) {
                stack.append(Open{name, t.start}); // the caret is in its code
                return stack;
            }
            // Skip the raw text so that markup-like strings in it open nothing. The element is
            // still pushed below, for its end tag to pop.
            i = end;
        }
        stack.append(Open{name, t.start});
    }
    return stack;
}

} // namespace MarkupContext

namespace MarkupContext {

// In "<div><div>a</div>b</div>" with `at` 18, the nearest "<div" is at 5, but its partner at 11
// lies before `at`. The next one back, at 0, has its partner at 18, so the span is {0, 24}.
Span enclosingElement(QStringView text, int at, int limit)
{
    at = qBound(0, at, int(text.size()));
    // Walk outwards: the innermost open element first, then the ones around it.
    int probe = at;
    // Bounds the cost on deeply nested or badly unbalanced pages: after 64 steps outwards the
    // search gives up with an empty span.
    for (int guard = 0; guard < 64; ++guard) {
        const int from = qMax(0, probe - limit);
        const QString name = innermostOpen(text.mid(from, probe - from), probe - from, limit);
        if (name.isEmpty())
            return Span{};
        // Its start tag: the last "<name" before probe that is still open.
        const QString opener = QLatin1Char('<') + name;
        int lt = int(text.left(probe).lastIndexOf(opener, -1, Qt::CaseInsensitive));
        while (lt >= 0) {
            const auto pair = TagMatcher::find(text, lt + 1, limit);
            if (pair && pair->partner.start >= at) {
                const int gt = int(text.indexOf(QLatin1Char('>'), pair->partner.start));
                return Span{lt, gt < 0 ? int(text.size()) : gt + 1};
            }
            if (!pair || pair->partner.start < lt)
                break; // never closed: look further out
            // This one was closed before `at`, so it is an earlier sibling or descendant; try the
            // next "<name" to the left.
            lt = lt > 0 ? int(text.left(lt).lastIndexOf(opener, -1, Qt::CaseInsensitive)) : -1;
        }
        if (lt <= 0)
            return Span{};
        // The next round reads only what precedes this start tag. As lt is less than probe, the
        // search moves strictly outwards.
        probe = lt;
    }
    return Span{};
}

// Looks at the first character of up to 2000 lines. Lines starting with 4, 8 and 2 spaces give a
// unit of 2. A tie between tabs and spaces, or a text without indentation, gives a tab.
QString indentUnitOf(QStringView text)
{
    int tabs = 0;
    int spaces = 0;
    int smallest = 0;
    int lines = 0;
    for (qsizetype i = 0; i < text.size() && lines < 2000;) {
        const qsizetype nl = text.indexOf(QLatin1Char('\n'), i);
        const qsizetype end = nl < 0 ? text.size() : nl;
        if (end > i) {
            if (text[i] == QLatin1Char('\t')) {
                ++tabs;
            } else if (text[i] == QLatin1Char(' ')) {
                int n = 0;
                while (i + n < end && text[i + n] == QLatin1Char(' '))
                    ++n;
                // A line of nothing but spaces says nothing about the indentation, so it is not
                // counted.
                if (i + n < end) {
                    ++spaces;
                    smallest = smallest == 0 ? n : qMin(smallest, n);
                }
            }
        }
        ++lines;
        i = end + 1;
    }
    // The cap of 8 keeps a page whose only indented lines are deeply aligned from yielding a huge
    // unit.
    if (spaces > tabs && smallest > 0)
        return QString(qMin(smallest, 8), QLatin1Char(' '));
    return QStringLiteral("\t");
}

} // namespace MarkupContext
