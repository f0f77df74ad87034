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
                          content ? e->content.start : -1, content ? e->content.end : -1});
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

std::optional<PreviewMap::Patch> PreviewMap::patch(const PreviewMap &shownMap, QStringView shown,
                                                   const PreviewMap &nowMap, QStringView now)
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
        if (i >= nowMap.count())
            continue;
        const Entry &is = nowMap.m_entries[i];
        if (is.name != was.name || is.start != was.start || is.parent != was.parent
            || is.contentStart != was.contentStart || is.contentEnd != was.contentEnd + delta)
            continue;
        const int removed = shownMap.inside(i);
        const int added = nowMap.inside(i);
        if (shownMap.count() - removed != nowMap.count() - added
            || (i + 1 + added < nowMap.count()
                && nowMap.m_entries[i + 1 + added].start != shownMap.m_entries[i + 1 + removed].start + delta))
            continue;

        const QStringView before = shown.mid(was.contentStart, was.contentEnd - was.contentStart);
        const QStringView after = now.mid(is.contentStart, is.contentEnd - is.contentStart);
        static const QStringList rawText{QStringLiteral("style"), QStringLiteral("title"), QStringLiteral("textarea")};
        if (!rawText.contains(was.name)) {
            // What runs or loads with the page, or code the server would run.
            static const char *const loaded[] = {"<script", "<link", "<meta", "<base", "<?", "<template", "<noscript"};
            for (const char *tag : loaded)
                if (before.contains(QLatin1String(tag), Qt::CaseInsensitive)
                    || after.contains(QLatin1String(tag), Qt::CaseInsensitive))
                    return std::nullopt;
        }
        Patch out;
        out.index = i;
        out.removed = removed;
        out.start = was.contentStart;
        out.end = was.contentEnd;
        out.content = after.toString();
        out.names.reserve(added);
        for (int k = i + 1; k <= i + added; ++k)
            out.names << nowMap.m_entries[k].name;
        return out;
    }
    return std::nullopt;
}
