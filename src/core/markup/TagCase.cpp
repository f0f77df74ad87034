/*
 * Changes the letter case of tag and attribute names in a copy of the range. The walk starts at
 * the top of the page even when the range begins later, because whether a tag lies inside svg,
 * math or raw text depends on what stands before it. selectedLines widens a selection to whole
 * lines, in the form convert takes as its range.
 */
#include "core/markup/TagCase.h"

#include "core/syntax/HtmlNames.h"
#include "core/syntax/TagTokens.h"

namespace TagCase {
namespace {

bool isForeign(QStringView lower)
{
    return lower == u"svg" || lower == u"math";
}

} // namespace

Result convert(QStringView page, int from, int to, bool upper)
{
    from = qBound(0, from, int(page.size()));
    to = qBound(from, to, int(page.size()));
    Result r;
    QString out = page.mid(from, to - from).toString();
    // One character replaces one character, so i - from stays the right index into out. The result
    // tells whether a letter really changed, which keeps tags already in the wanted case out of
    // the count.
    const auto change = [&](int start, int length) {
        // Only what lies in the range is written; the rest is read for its state.
        bool changed = false;
        for (int i = start; i < start + length; ++i) {
            if (i < from || i >= to)
                continue;
            const QChar c = upper ? page[i].toUpper() : page[i].toLower();
            if (c != page[i]) {
                out[i - from] = c;
                changed = true;
            }
        }
        return changed;
    };
    int foreignDepth = 0;
    QString foreign;
    const int n = int(page.size());
    int i = 0;
    TagTokens::Token t;
    while (i < n && TagTokens::next(page, i, to, &t)) {
        if (t.kind == TagTokens::Kind::Comment || t.kind == TagTokens::Kind::Declaration) {
            // A negative end means the comment or declaration is not closed; the rest of the page
            // then belongs to it.
            i = t.end < 0 ? n : t.end;
            continue;
        }
        const int lt = t.start;
        const bool closing = t.kind == TagTokens::Kind::EndTag;
        const int nameStart = t.nameStart;
        const int j = t.nameEnd;
        const QString lower = t.name(page).toString().toLower();
        // Inside svg or math only their own end tag ends the foreign part.
        const bool inForeign = foreignDepth > 0;
        // With svg open, a math tag is no edge but a nested svg is, so the inner end tag does not
        // close the outer svg.
        const bool foreignEdge = isForeign(lower) && (!inForeign || lower == foreign);
        bool changed = false;
        if (!inForeign || foreignEdge)
            changed = lt >= from && change(nameStart, j - nameStart);
        // Attributes: names converted, values passed over.
        int k = j;
        QChar quote;
        bool selfClosed = false;
        while (k < n) {
            const QChar c = page[k];
            if (c == QLatin1Char('>'))
                break;
            // A quoted value is jumped over whole, so a ">" inside it does not end the tag.
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const int end = int(page.indexOf(c, k + 1));
                k = end < 0 ? n : end + 1;
                continue;
            }
            if (c == QLatin1Char('=')) {
                ++k;
                while (k < n && page[k].isSpace())
                    ++k;
                // The slash in href=a/ is part of the value and must not count as self-closing. A
                // quoted value is left to the next turn of the loop.
                if (k < n && page[k] != QLatin1Char('"') && page[k] != QLatin1Char('\''))
                    while (k < n && !page[k].isSpace() && page[k] != QLatin1Char('>'))
                        ++k;
                continue;
            }
            if (HtmlNames::isNameChar(c) && c != QLatin1Char('.')) {
                const int a = k;
                while (k < n && HtmlNames::isNameChar(page[k]))
                    ++k;
                // The attributes of the svg or math tag itself stay as written, though its name is
                // converted. change has to stand before the ||, or the first changed name would
                // keep later ones from being converted.
                if (!inForeign && !isForeign(lower) && lt >= from)
                    changed = change(a, k - a) || changed;
                continue;
            }
            selfClosed = c == QLatin1Char('/');
            ++k;
        }
        Q_UNUSED(quote);
        if (changed)
            ++r.tags;
        i = k + 1;
        if (foreignEdge) {
            if (closing) {
                if (--foreignDepth == 0)
                    foreign.clear();
            } else if (!selfClosed) {
                foreign = lower;
                ++foreignDepth;
            }
            continue;
        }
        // Without this jump, a "<b>" in a script's string would be taken for a tag.
        if (!closing && !inForeign && TagTokens::isRawText(lower, true)) {
            const int end = TagTokens::rawTextEnd(page, i, lower);
            i = end < 0 ? n : end;
        }
    }
    r.text = out;
    return r;
}

Lines selectedLines(QStringView page, int start, int end)
{
    const int n = int(page.size());
    start = qBound(0, start, n);
    end = qBound(start, end, n);
    // With "ab\ncd" and the selection 0..3, end drops to 2 and the result is 0..2, the first line
    // alone.
    if (end > start && page[end - 1] == QLatin1Char('\n'))
        --end;
    const int from = start > 0 ? int(page.left(start).lastIndexOf(QLatin1Char('\n'))) + 1 : 0;
    const int nl = int(page.indexOf(QLatin1Char('\n'), end));
    return Lines{from, nl < 0 ? n : nl};
}

} // namespace TagCase
