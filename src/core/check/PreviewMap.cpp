#include "core/check/PreviewMap.h"

#include "core/markup/Structure.h"
#include "core/syntax/TagTokens.h"

#include <QHash>

#include <algorithm>

PreviewMap::PreviewMap(QStringView page, bool htmlRules)
{
    const int n = int(page.size());
    // Where each element with content ends, as HTML ends it.
    QHash<int, int> ends;
    for (const Structure::Element &e : Structure::elements(page, htmlRules))
        ends.insert(e.whole.start, e.whole.end);
    // The start tags as the same reader sees them.
    QVector<int> open;
    TagTokens::Token t;
    for (int at = 0; at < n && TagTokens::next(page, at, n, &t);) {
        if (t.kind == TagTokens::Kind::Comment || t.kind == TagTokens::Kind::Declaration) {
            at = t.end < 0 ? n : t.end;
            continue;
        }
        const int gt = TagTokens::tagEnd(page, t.nameEnd, n);
        if (gt < 0) {
            at = t.nameEnd;
            continue;
        }
        at = gt + 1;
        if (t.kind == TagTokens::Kind::EndTag)
            continue;
        const QString name = t.name(page).toString().toLower();
        const int end = ends.value(t.start, gt + 1);
        while (!open.isEmpty() && m_entries[open.last()].end <= t.start)
            open.removeLast();
        m_entries.append({t.start, t.nameStart, t.nameEnd, end, open.isEmpty() ? -1 : open.last(), name});
        open.append(int(m_entries.size()) - 1);
        if (htmlRules && TagTokens::isRawText(name, true)) {
            const int rawEnd = TagTokens::rawTextEnd(page, at, name);
            at = rawEnd < 0 ? n : rawEnd;
        }
    }
}

QStringList PreviewMap::names() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        out << e.name;
    return out;
}

int PreviewMap::elementAt(int offset) const
{
    // The last element starting before the offset, then out through its parents.
    auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), offset,
                               [](const Entry &e, int at) { return e.start < at; });
    int i = int(it - m_entries.cbegin()) - 1;
    while (i >= 0 && m_entries[i].end <= offset)
        i = m_entries[i].parent;
    return i;
}

int PreviewMap::startOf(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].start : -1;
}

int PreviewMap::nameStartOf(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].nameStart : -1;
}

int PreviewMap::nameEndOf(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].nameEnd : -1;
}
