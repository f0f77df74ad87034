/*
 * Builds the HTML that replaces a selection for links, images and named anchors. Each function
 * sends its fixed markup through TagBuilder for the upper- or lower-case choice and joins the
 * typed texts in between unchanged. With an empty URL or name the other typed texts are ignored
 * and TagBuilder makes the whole skeleton.
 */
#include "core/dialogs/LinkMarkup.h"

#include "core/tags/TagBuilder.h"

namespace LinkMarkup {

namespace {

// Takes only the fixed pieces of markup: passing a whole tag would put the typed URL or name
// through caseTag as well.
QString c(const char *markup, bool uppercase)
{
    return TagBuilder::caseTag(QString::fromLatin1(markup), uppercase);
}

} // namespace

QString hyperlink(const QString &url, const QString &target, const QString &selection, bool uppercase)
{
    if (url.isEmpty())
        return TagBuilder::wrapInTagPair(selection, QStringLiteral("a href=\"\""), QStringLiteral("a"), uppercase);
    QString open = c("<a href=\"", uppercase) + url + QLatin1Char('"');
    // An empty target leaves the attribute out altogether.
    if (!target.isEmpty())
        open += c(" target=\"", uppercase) + target + QLatin1Char('"');
    return open + QLatin1Char('>') + selection + c("</a>", uppercase);
}

QString image(const QString &url, const QString &altText, const QString &align, const QString &selection,
              bool uppercase)
{
    if (url.isEmpty())
        return TagBuilder::insertOpenTag(selection, QStringLiteral("img src=\"\""), uppercase);
    QString a = c("img src=\"", uppercase) + url + QLatin1Char('"');
    if (!altText.isEmpty())
        a += c(" alt=\"", uppercase) + altText + QLatin1Char('"');
    if (!align.isEmpty())
        a += c(" align=\"", uppercase) + align + QLatin1Char('"');
    // An image has no closing tag, so the selection is kept and follows the tag.
    return QLatin1Char('<') + a + QLatin1Char('>') + selection;
}

QString localHyperlink(const QString &name, const QString &selection, bool uppercase)
{
    if (name.isEmpty())
        return TagBuilder::wrapInTagPair(selection, QStringLiteral("a href=\"#\""), QStringLiteral("a"), uppercase);
    // The "#" belongs to the markup: the name "top" gives href="#top".
    return c("<a href=\"#", uppercase) + name + QStringLiteral("\">") + selection + c("</a>", uppercase);
}

QString target(const QString &name, const QString &selection, bool uppercase)
{
    if (name.isEmpty())
        return TagBuilder::wrapInTagPair(selection, QStringLiteral("a name=\"\""), QStringLiteral("a"), uppercase);
    return c("<a name=\"", uppercase) + name + QStringLiteral("\">") + selection + c("</a>", uppercase);
}

} // namespace LinkMarkup
