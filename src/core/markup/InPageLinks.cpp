/*
 * Lists the page's attributes in page order, then goes over that list twice: first to gather the
 * names that links and usemaps can point to, then to report those that point to none. The names
 * have to be complete before the second pass, since a link may stand above its target. Positions
 * found in a masked copy are used on the page itself, so the two must stay equally long.
 */
#include "core/markup/InPageLinks.h"

#include "core/html5/Html5.h"

#include <QRegularExpression>
#include <QSet>

namespace InPageLinks {
namespace {

struct Attr {
    QString element; // lower case
    QString name;    // lower case
    QString value;   // decoded
    int at;          // where the attribute's name starts
};

QVector<Attr> attributes(QStringView page)
{
    static const QRegularExpression tag(QStringLiteral("<([A-Za-z][A-Za-z0-9-]*)((?:\"[^\"]*\"|'[^']*'|[^'\">])*)>"));
    // An attribute with no "=" does not match, so a bare href or id is not in the list.
    static const QRegularExpression attr(
        QStringLiteral("([^\\s\"'>/=]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"));
    QVector<Attr> out;
    const QString text = page.toString();
    // Comments and code hold no links.
    static const QRegularExpression skip(
        QStringLiteral("<!--.*?-->|<script\\b.*?</script\\s*>|<style\\b.*?</style\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString masked = text;
    auto sk = skip.globalMatch(text);
    while (sk.hasNext()) {
        const auto m = sk.next();
        // The matches come from text, not masked, and blanks of equal length keep the later
        // offsets right.
        masked.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char(' ')));
    }
    auto it = tag.globalMatch(masked);
    while (it.hasNext()) {
        const auto t = it.next();
        const QString element = t.captured(1).toLower();
        auto at = attr.globalMatch(masked, t.capturedStart(2));
        while (at.hasNext()) {
            const auto a = at.next();
            // The search runs on past the tag, so a match that ends beyond it belongs to the text
            // or tags that follow.
            if (a.capturedEnd() > t.capturedEnd(2))
                break;
            // One value group at most takes part in a match and the others are empty, so joining
            // them gives the value however it was quoted.
            out.append(Attr{element, a.captured(1).toLower(),
                            Html5::decodeReferences(a.captured(2) + a.captured(3) + a.captured(4)),
                            int(a.capturedStart(1))});
        }
    }
    return out;
}

} // namespace

QVector<PageProblems::Problem> missingTargets(QStringView page)
{
    const QVector<Attr> attrs = attributes(page);
    QSet<QString> targets;
    QSet<QString> maps;
    for (const Attr &a : attrs) {
        if (a.name == QLatin1String("id"))
            targets.insert(a.value);
        else if (a.name == QLatin1String("name") && a.element == QLatin1String("a"))
            targets.insert(a.value);
        if (a.name == QLatin1String("name") && a.element == QLatin1String("map"))
            maps.insert(a.value);
    }
    QVector<PageProblems::Problem> out;
    int line = 1;
    int lineStart = 0;
    int scanned = 0;
    for (const Attr &a : attrs) {
        const bool link =
            a.name == QLatin1String("href") && (a.element == QLatin1String("a") || a.element == QLatin1String("area"));
        const bool usemap = a.name == QLatin1String("usemap");
        if ((!link && !usemap) || !a.value.startsWith(QLatin1Char('#')))
            continue;
        const QString name = a.value.mid(1);
        // This exemption is for links; a usemap of "#top" still needs its map.
        if (link && (name.isEmpty() || name.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0))
            continue;
        if (link ? targets.contains(name) : maps.contains(name))
            continue;
        for (; scanned < a.at; ++scanned) {
            if (page[scanned] == QLatin1Char('\n')) {
                ++line;
                lineStart = scanned + 1;
            }
        }
        PageProblems::Problem p;
        p.line = line;
        // Columns count code points, as the checker's do.
        p.column = int(page.mid(lineStart, a.at - lineStart).toString().toUcs4().size()) + 1;
        p.kind = PageProblems::Kind::Warning;
        p.message = QStringLiteral("link to missing target \"#%1\"").arg(name);
        out.append(p);
    }
    return out;
}

} // namespace InPageLinks
