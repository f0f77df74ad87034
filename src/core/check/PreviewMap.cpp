#include "core/check/PreviewMap.h"

#include "core/markup/Structure.h"
#include "core/syntax/TagTokens.h"

#include <QHash>

#include <algorithm>

PreviewMap::PreviewMap(QStringView page, bool htmlRules)
{
    const int n = int(page.size());
    // Where each element with content ends, as HTML ends it.
    QHash<int, Structure::Element> withContent;
    for (const Structure::Element &e : Structure::elements(page, htmlRules))
        withContent.insert(e.whole.start, e);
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
            if (m_unended < 0)
                m_unended = t.start;
            at = t.nameEnd;
            continue;
        }
        at = gt + 1;
        if (t.kind == TagTokens::Kind::EndTag)
            continue;
        const QString name = t.name(page).toString().toLower();
        const auto e = withContent.constFind(t.start);
        const bool content = e != withContent.cend();
        const int end = content ? e->whole.end : gt + 1;
        while (!open.isEmpty() && m_entries[open.last()].end <= t.start)
            open.removeLast();
        m_entries.append({t.start, t.nameStart, t.nameEnd, end, open.isEmpty() ? -1 : open.last(), name,
                          content ? e->content.start : -1, content ? e->content.end : -1, !content || e->ended});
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

int PreviewMap::inside(int index) const
{
    const int end = m_entries[index].end;
    int k = index + 1;
    while (k < m_entries.size() && m_entries[k].start < end)
        ++k;
    return k - index - 1;
}

std::optional<PreviewPatch> PreviewMap::patch(const PreviewMap &shownMap, QStringView shown, QStringView now)
{
    // The changed stretch: what lies between the common start and the common end.
    const qsizetype lim = std::min(shown.size(), now.size());
    qsizetype from = std::mismatch(shown.begin(), shown.begin() + lim, now.begin()).first - shown.begin();
    if (from == shown.size() && from == now.size())
        return std::nullopt;
    qsizetype same = 0;
    while (same < lim - from && shown[shown.size() - 1 - same] == now[now.size() - 1 - same])
        ++same;
    const int delta = int(now.size() - shown.size());
    const qsizetype shownLength = shown.size() - same - from;
    // Text put in or taken out could as well stand further back ("<li>a</li>" added after "</li>" is
    // "</li><li>a" added before it): as far back as it goes, it lies inside the element it was added to.
    if (shownLength == 0 || now.size() - same == from) {
        const QStringView longer = delta > 0 ? now : shown;
        const int length = std::abs(delta);
        while (from > 0 && longer[from - 1] == longer[from - 1 + length])
            --from;
    }
    const qsizetype shownTo = from + shownLength;

    // The last element starting before the change, then out through its parents, to the first
    // whose content holds it all and that holds the same in the new text.
    auto it = std::lower_bound(shownMap.m_entries.cbegin(), shownMap.m_entries.cend(), from,
                               [](const Entry &e, qsizetype at) { return e.start < at; });
    for (int i = int(it - shownMap.m_entries.cbegin()) - 1; i >= 0; i = shownMap.m_entries[i].parent) {
        const Entry &was = shownMap.m_entries[i];
        if (was.contentStart < 0 || was.contentStart > from || shownTo > was.contentEnd)
            continue;
        static const QStringList never{QStringLiteral("html"), QStringLiteral("head"), QStringLiteral("script"),
                                       QStringLiteral("template"), QStringLiteral("noscript")};
        if (never.contains(was.name))
            return std::nullopt;
        for (int up = was.parent; up >= 0; up = shownMap.m_entries[up].parent) {
            const QString &outer = shownMap.m_entries[up].name;
            if (outer == QLatin1String("template") || outer == QLatin1String("noscript")
                || (outer == QLatin1String("head") && was.name != QLatin1String("title")
                    && was.name != QLatin1String("style")))
                return std::nullopt;
        }
        // A tag before it or in it left without its end may find one in the change.
        if (shownMap.m_unended >= 0 && shownMap.m_unended < was.end)
            return std::nullopt;
        // The element read again inside its parents' start tags (what HTML's rules for ends look
        // at) must be the same element, ended by its own end tag where it was, leaving its parents
        // open, with every tag inside ended inside.
        QVector<int> parents;
        for (int up = was.parent; up >= 0; up = shownMap.m_entries[up].parent)
            parents.prepend(up);
        QString read;
        for (int up : std::as_const(parents)) {
            const Entry &p = shownMap.m_entries[up];
            read += shown.mid(p.start, p.contentStart - p.start);
        }
        const int lead = int(read.size());
        const int depth = int(parents.size());
        read += now.mid(was.start, was.end + delta - was.start);
        const PreviewMap inner(read);
        if (inner.count() <= depth || inner.m_unended >= 0)
            continue;
        bool same = true;
        for (int k = 0; k < depth && same; ++k)
            same = inner.m_entries[k].name == shownMap.m_entries[parents[k]].name && !inner.m_entries[k].ended;
        const Entry &is = inner.m_entries[depth];
        if (!same || !is.ended || is.name != was.name || is.start != lead
            || is.contentStart != lead + was.contentStart - was.start
            || is.contentEnd != lead + was.contentEnd + delta - was.start || is.end != read.size())
            continue;
        const int removed = shownMap.inside(i);
        const int added = inner.count() - depth - 1;

        const QStringView before = shown.mid(was.contentStart, was.contentEnd - was.contentStart);
        const QStringView after = now.mid(was.contentStart, is.contentEnd - is.contentStart);
        const int shift = was.start - lead;
        static const QStringList rawText{QStringLiteral("style"), QStringLiteral("title"), QStringLiteral("textarea")};
        if (!rawText.contains(was.name)) {
            // What runs or loads with the page, or code the server would run.
            static const char *const loaded[] = {"<script", "<link", "<meta", "<base", "<?", "<template", "<noscript"};
            for (const char *tag : loaded)
                if (before.contains(QLatin1String(tag), Qt::CaseInsensitive)
                    || after.contains(QLatin1String(tag), Qt::CaseInsensitive))
                    return std::nullopt;
        }
        PreviewPatch out;
        out.index = i;
        out.removed = removed;
        out.start = was.contentStart;
        out.end = was.contentEnd;
        out.content = after.toString();
        out.names.reserve(added);
        out.delta = delta;
        QVector<Entry> &entries = out.inside.m_entries;
        entries.reserve(added);
        for (int k = depth + 1; k <= depth + added; ++k) {
            Entry e = inner.m_entries[k];
            e.move(shift);
            e.parent += i - depth;
            out.names << e.name;
            entries.append(e);
        }
        return out;
    }
    return std::nullopt;
}

void PreviewMap::apply(const PreviewPatch &patch)
{
    // Those before stay (the element's parents a little longer), the element's own come from the
    // patch, those after move on.
    const int i = patch.index;
    const int delta = patch.delta;
    for (int up = i; up >= 0; up = m_entries[up].parent) {
        m_entries[up].end += delta;
        if (m_entries[up].contentStart >= 0)
            m_entries[up].contentEnd += delta;
    }
    const int added = patch.inside.count();
    const int change = added - patch.removed;
    if (change > 0)
        m_entries.insert(i + 1, change, m_entries[i]);
    else if (change < 0)
        m_entries.remove(i + 1, -change);
    std::copy(patch.inside.m_entries.cbegin(), patch.inside.m_entries.cend(), m_entries.begin() + i + 1);
    for (int k = i + 1 + added; k < m_entries.size(); ++k) {
        Entry &e = m_entries[k];
        e.move(delta);
        if (e.parent > i)
            e.parent += change;
    }
    if (m_unended >= 0)
        m_unended += delta;
}
