/*
 * Builds HTML markup strings from a selection and a tag. The wrapping functions put every tag
 * through caseTag, while the selection itself is copied unchanged.
 */
#include "core/tags/TagBuilder.h"

namespace TagBuilder {

QString caseTag(const QString &tagText, bool uppercase)
{
    // Attribute values change too: a href="Page.htm" becomes A HREF="PAGE.HTM" when uppercase is
    // set.
    return uppercase ? tagText.toUpper() : tagText.toLower();
}

QString insertOpenTag(const QString &selection, const QString &tag, bool uppercase)
{
    return QLatin1Char('<') + caseTag(tag, uppercase) + QLatin1Char('>') + selection;
}

QString wrapInTag(const QString &selection, const QString &tag, bool uppercase)
{
    // The closing tag repeats the whole text, so a tag with attributes needs wrapInTagPair and a
    // bare closing name.
    return wrapInTagPair(selection, tag, tag, uppercase);
}

QString wrapInTagPair(const QString &selection, const QString &open, const QString &close, bool uppercase)
{
    return QLatin1Char('<') + caseTag(open, uppercase) + QLatin1Char('>') + selection + QLatin1String("</")
           + caseTag(close, uppercase) + QLatin1Char('>');
}

QString comment(const QString &selection)
{
    return QLatin1String("<!--") + selection + QLatin1String("-->");
}

QString escapeSequence(const QString &selection, const QString &entity, bool uppercase)
{
    return caseTag(entity, uppercase) + selection;
}

} // namespace TagBuilder
