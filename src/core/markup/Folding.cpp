/*
 * Turns the elements, blocks and comments that Structure finds into regions that span lines, and
 * keeps a folded region in step with edits. regions() gathers and sorts them, and foldAll() relies
 * on that order to pick the outermost ones in one pass. foldOf() measures a region's keys once;
 * follow() then takes the edits one by one, in order, and updates the fold in place or reports
 * that it opens.
 */
#include "core/markup/Folding.h"

#include <algorithm>

namespace Folding {

namespace {

bool overLines(QStringView text, const Region &r)
{
    // A break that is the region's last character does not count, as nothing of the region follows
    // it.
    const qsizetype nl = text.indexOf(QLatin1Char('\n'), r.start);
    return nl >= 0 && nl < r.end - 1;
}

void sortOuterFirst(QVector<Region> &out)
{
    std::sort(out.begin(), out.end(),
              [](const Region &a, const Region &b) { return a.start != b.start ? a.start < b.start : a.end > b.end; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace

QVector<Region> regions(QStringView text, FileType::Type type)
{
    QVector<Region> out;
    QVector<Structure::Span> comments;
    const FileType::Traits &traits = FileType::traits(type);
    if (traits.markup) {
        for (const Structure::Element &e : Structure::elements(text, traits.htmlAware, &comments))
            if (e.ended && overLines(text, e.whole))
                out.append(e.whole);
    } else if (type != FileType::Type::PlainText) {
        // A block whose whole equals its content is a CSS declaration, with no brackets to fold
        // between.
        for (const Structure::Block &b : Structure::blocks(text, type, &comments))
            if (!(b.whole == b.content) && overLines(text, b.whole))
                out.append(b.whole);
    }
    for (const Structure::Span &c : comments)
        if (overLines(text, c))
            out.append(c);
    sortOuterFirst(out);
    return out;
}

QVector<Region> foldAll(QStringView text, FileType::Type type)
{
    const QVector<Region> all = regions(text, type);
    if (!FileType::traits(type).markup)
        return all;
    // The body's content, found as the element that starts with "<body".
    Region within{0, int(text.size())};
    for (const Region &r : all) {
        if (text.mid(r.start, 5).compare(QLatin1String("<body"), Qt::CaseInsensitive) == 0) {
            // One character in from either end, so the body itself falls outside and only what it
            // holds can fold.
            within = {r.start + 1, r.end - 1};
            break;
        }
    }
    QVector<Region> out;
    int coveredTo = -1;
    for (const Region &r : all) {
        // With enclosing regions first, one that starts before coveredTo starts inside a region
        // already taken.
        if (!within.contains(r) || r.start < coveredTo)
            continue;
        out.append(r);
        coveredTo = r.end;
    }
    return out;
}

std::optional<Region> innermost(const QVector<Region> &regions, int at)
{
    std::optional<Region> best;
    for (const Region &r : regions)
        if (r.start <= at && at <= r.end && (!best || r.size() < best->size()))
            best = r;
    return best;
}

Fold foldOf(QStringView text, const Region &r)
{
    constexpr int kKey = 16;
    Fold f;
    f.region = r;
    // A start tag's "<" and name, a rule's first word: its attributes and the rest may change.
    int key = r.start + 1;
    // For "<div class" the key is "<div", 4 characters.
    while (key < r.end && key - r.start < kKey && !text[key].isSpace() && text[key] != QLatin1Char('>'))
        ++key;
    f.startKey = key - r.start;
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'), qMax(r.start, r.end - 1));
    f.endKey = int(qMin<qsizetype>(kKey, r.end - (lastBreak < r.start ? r.start : lastBreak + 1)));
    return f;
}

bool follow(Fold &f, int at, int removed, int added)
{
    Region &r = f.region;
    const int editEnd = at + removed;
    // An insertion opens the fold only strictly inside a key: at region.start it shifts the whole
    // region instead. A removal opens it on any overlap.
    auto touches = [&](int from, int to) { return removed > 0 ? at < to && editEnd > from : from < at && at < to; };
    if (touches(r.start, r.start + f.startKey) || touches(r.end - f.endKey, r.end))
        return false;
    const int delta = added - removed;
    if (editEnd <= r.start) {
        r.start += delta;
        r.end += delta;
    } else if (at < r.end) {
        r.end += delta;
    }
    return true;
}

} // namespace Folding
