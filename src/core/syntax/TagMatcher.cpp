#include "core/syntax/TagMatcher.h"

#include "core/syntax/HtmlNames.h"
#include "core/syntax/TagTokens.h"

#include <QString>
#include <QVector>

namespace TagMatcher {
namespace {

bool isVoid(QStringView name)
{
    static const char *const voids[] = {"area",  "base", "basefont", "br",     "col",     "embed",
                                        "frame", "hr",   "img",      "input",  "isindex", "keygen",
                                        "link",  "meta", "param",    "source", "track",   "wbr"};
    for (const char *v : voids)
        if (name.compare(QLatin1String(v), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct Tag {
    Range range; // "<" or "</" and the name
    int nameStart;
    int nameLength;
    bool closing;
    bool selfClosed;
};

// The tags in [from, to), in order; comments, scripts and styles are passed
// over.  inCode tells whether `to` itself lies in one of those.
QVector<Tag> tagsIn(QStringView text, int from, int to, bool *inCode = nullptr)
{
    QVector<Tag> tags;
    int i = from;
    TagTokens::Token t;
    while (i < to && TagTokens::next(text, i, to, &t)) {
        if (t.kind == TagTokens::Kind::Comment) {
            i = t.end < 0 ? to : t.end;
            if (inCode)
                *inCode = t.end < 0 || i > to;
            continue;
        }
        if (t.kind == TagTokens::Kind::Declaration) {
            i = t.start + 1;
            continue;
        }
        // A tag that starts in the window is read whole: a name cut at the
        // window's edge would pair with a shorter one.
        const bool closing = t.kind == TagTokens::Kind::EndTag;
        const int j = t.nameEnd;
        const int gt = int(text.indexOf(QLatin1Char('>'), j));
        // "</p/>" still ends a p.
        const bool selfClosed = !closing && gt > 0 && text[gt - 1] == QLatin1Char('/');
        tags.append(Tag{Range{t.start, j - t.start}, t.nameStart, j - t.nameStart, closing, selfClosed});
        if (!closing && TagTokens::isRawText(t.name(text))) {
            // Markup-looking text inside code is not markup.
            const int end = TagTokens::rawTextEnd(text, j, t.name(text));
            i = end < 0 ? to : end;
            if (inCode)
                *inCode = end < 0 || end > to;
            continue;
        }
        i = j;
    }
    return tags;
}

} // namespace

bool inTagName(QStringView line, int at)
{
    int nameStart = qBound(0, at, int(line.size()));
    while (nameStart > 0 && HtmlNames::isNameChar(line[nameStart - 1]))
        --nameStart;
    return nameStart > 0
           && (line[nameStart - 1] == QLatin1Char('<')
               || (nameStart > 1 && line[nameStart - 1] == QLatin1Char('/')
                   && line[nameStart - 2] == QLatin1Char('<')));
}

std::optional<Pair> find(QStringView text, int caret, int limit)
{
    const int n = int(text.size());
    if (caret < 0 || caret > n)
        return std::nullopt;
    int nameStart = caret;
    while (nameStart > 0 && HtmlNames::isNameChar(text[nameStart - 1]))
        --nameStart;
    int nameEnd = caret;
    while (nameEnd < n && HtmlNames::isNameChar(text[nameEnd]))
        ++nameEnd;
    if (nameEnd == nameStart || nameStart == 0 || !text[nameStart].isLetter())
        return std::nullopt;
    const bool closing =
        nameStart >= 2 && text[nameStart - 1] == QLatin1Char('/') && text[nameStart - 2] == QLatin1Char('<');
    if (!closing && text[nameStart - 1] != QLatin1Char('<'))
        return std::nullopt;
    const QStringView name = text.mid(nameStart, nameEnd - nameStart);
    const int tagStart = nameStart - (closing ? 2 : 1);
    const Range here{tagStart, nameEnd - tagStart};
    const auto sameName = [&](const Tag &t) {
        return text.mid(t.nameStart, t.nameLength).compare(name, Qt::CaseInsensitive) == 0;
    };

    // A void element has no end tag: "</br>" stands alone, like "<br>".
    if (isVoid(name))
        return std::nullopt;
    // A tag in a comment or in code is no tag: the same scan from the
    // window's start decides it for both partners.
    bool inCode = false;
    const QVector<Tag> before = tagsIn(text, qMax(0, caret - limit), tagStart, &inCode);
    if (inCode)
        return std::nullopt;
    if (!closing) {
        const QVector<Tag> ahead = tagsIn(text, tagStart, int(qMin<qint64>(n, qint64(caret) + limit)));
        if (ahead.isEmpty() || ahead.first().selfClosed)
            return std::nullopt;
        int depth = 0;
        for (const Tag &t : ahead) {
            if (!sameName(t) || t.selfClosed)
                continue;
            depth += t.closing ? -1 : 1;
            if (depth == 0)
                return Pair{here, t.range};
        }
        return std::nullopt;
    }
    int depth = 1;
    for (auto it = before.crbegin(); it != before.crend(); ++it) {
        if (!sameName(*it) || it->selfClosed)
            continue;
        depth += it->closing ? 1 : -1;
        if (depth == 0)
            return Pair{here, it->range};
    }
    return std::nullopt;
}

} // namespace TagMatcher
