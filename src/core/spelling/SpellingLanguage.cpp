/*
 * Chooses an installed dictionary for a language tag and builds the names for dictionaries and
 * packages. Tags, locale names and dictionary names are first reduced to a language and a region,
 * so that they compare alike. The choice then tries regions in order of preference among the
 * dictionaries of one language.
 */
#include "core/spelling/SpellingLanguage.h"

#include <QLocale>

#include <algorithm>

namespace SpellingLanguage {
namespace {

struct Tag {
    QString language; // lower case
    QString region;   // upper case, or empty
};

// "de-AT", "de_AT.UTF-8", "zh-Hant-TW", "en_US@euro" alike.
Tag parse(const QString &text)
{
    QString t = text.trimmed();
    for (QChar stop : {QLatin1Char('.'), QLatin1Char('@')})
        if (const int at = int(t.indexOf(stop)); at >= 0)
            t.truncate(at);
    t.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QStringList parts = t.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    Tag tag;
    if (parts.isEmpty())
        return tag;
    tag.language = parts.first().toLower();
    for (int i = 1; i < parts.size(); ++i) {
        const QString &p = parts[i];
        // The first part of two characters starting with a letter, or three starting with a digit,
        // is the region: "es-419" gives 419, and "zh-Hant-TW" passes over "Hant" and gives TW.
        if ((p.size() == 2 && p[0].isLetter()) || (p.size() == 3 && p[0].isDigit())) {
            tag.region = p.toUpper();
            break;
        }
    }
    return tag;
}

QString matching(const Tag &want, const QStringList &installed, const Tag &desktop)
{
    if (want.language.isEmpty() || want.language == QLatin1String("c") || want.language == QLatin1String("posix"))
        return QString();
    QStringList same;
    for (const QString &d : installed)
        if (parse(d).language == want.language)
            same.append(d);
    if (same.isEmpty())
        return QString();
    // Sorted so that the choice does not depend on the order of the installed list.
    std::sort(same.begin(), same.end());
    auto withRegion = [&](const QString &region) -> QString {
        if (region.isEmpty())
            return QString();
        for (const QString &d : same)
            if (parse(d).region == region)
                return d;
        return QString();
    };
    // The languages named here have a main region that differs from their own code in capitals;
    // the rest use that code, as "de" gives DE.
    const QString main = want.language == QLatin1String("en")   ? QStringLiteral("US")
                         : want.language == QLatin1String("sv") ? QStringLiteral("SE")
                         : want.language == QLatin1String("da") ? QStringLiteral("DK")
                         : want.language == QLatin1String("el") ? QStringLiteral("GR")
                         : want.language == QLatin1String("uk") ? QStringLiteral("UA")
                         : want.language == QLatin1String("cs") ? QStringLiteral("CZ")
                                                                : want.language.toUpper();
    // The desktop's region counts only for its own language: on a de_AT desktop "de" tries AT and
    // then DE, but "en" goes straight to US.
    for (const QString &region : {want.region, desktop.language == want.language ? desktop.region : QString(), main})
        if (const QString d = withRegion(region); !d.isEmpty())
            return d;
    // A dictionary named by its language alone ("fr") comes before other regions.
    for (const QString &d : same)
        if (parse(d).region.isEmpty())
            return d;
    return same.first();
}

} // namespace

QString dictionaryFor(const QString &lang, const QStringList &installed, const QString &desktopLocale)
{
    const Tag desktop = parse(desktopLocale);
    // A declared language without a dictionary ends here with an empty name; going on would check
    // its text against the desktop's language.
    if (!lang.trimmed().isEmpty())
        return matching(parse(lang), installed, desktop);
    if (const QString d = matching(desktop, installed, desktop); !d.isEmpty())
        return d;
    return matching(Tag{QStringLiteral("en"), QString()}, installed, desktop);
}

QString displayName(const QString &dictionary)
{
    const Tag tag = parse(dictionary);
    const QLocale locale(tag.region.isEmpty() ? tag.language : tag.language + QLatin1Char('_') + tag.region);
    // QLocale turns a name it does not know into the C locale.
    if (locale.language() == QLocale::C || tag.language.isEmpty())
        return dictionary;
    const QString language = QLocale::languageToString(locale.language());
    // The tag's own region is tested because QLocale fills in a likely territory for a bare
    // language: "de" is to read "German", not "German (Germany)".
    if (tag.region.isEmpty() || locale.territory() == QLocale::AnyTerritory)
        return language;
    return language + QStringLiteral(" (") + QLocale::territoryToString(locale.territory()) + QLatin1Char(')');
}

QString packageFor(const QString &lang)
{
    const Tag tag = parse(lang);
    QString name = QStringLiteral("hunspell-") + tag.language;
    if (!tag.region.isEmpty())
        name += QLatin1Char('-') + tag.region.toLower();
    return name;
}

} // namespace SpellingLanguage
