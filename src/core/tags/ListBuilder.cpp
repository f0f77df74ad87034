/*
 * Builds list markup by copying the trimmed selection and adding an item tag after each LF. The
 * first line's tag is put in front separately, since no LF comes before it.
 */
#include "core/tags/ListBuilder.h"

#include "core/tags/TagBuilder.h"

namespace ListBuilder {

// Tabs and line ends are kept; a selection of blanks alone gives an empty string.
QString trimmedBody(const QString &selection)
{
    int start = 0;
    int end = selection.size();
    while (start < end && selection.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && selection.at(end - 1) == QLatin1Char(' '))
        --end;
    return selection.mid(start, end - start);
}

// With ul and li, "a\nb" becomes "<ul>", CRLF, "<li>a\n<li>b", CRLF, "</ul>". A trailing LF
// therefore yields an empty last item.
QString wrapInList(const QString &selection, const QString &listTag, const QString &itemTag, bool uppercase)
{
    const QString L = TagBuilder::caseTag(listTag, uppercase);
    const QString item = QLatin1Char('<') + TagBuilder::caseTag(itemTag, uppercase) + QLatin1Char('>');
    const QString body = trimmedBody(selection);

    QString tagged;
    tagged.reserve(body.size() + item.size() * (body.count(QLatin1Char('\n')) + 1));
    for (const QChar c : body) {
        tagged += c;
        if (c == QLatin1Char('\n'))
            tagged += item;
    }
    // Without a list tag only the items are returned, with no CRLF added around them.
    if (L.isEmpty())
        return item + tagged;
    return QLatin1Char('<') + L + QLatin1Char('>') + TagBuilder::CrLf + item + tagged + TagBuilder::CrLf
           + QLatin1String("</") + L + QLatin1Char('>');
}

DefinitionList wrapInDefinitionList(const QString &selection, bool uppercase)
{
    const QString dd = uppercase ? QStringLiteral("<DD>") : QStringLiteral("<dd>");
    const QString dt = uppercase ? QStringLiteral("<DT>") : QStringLiteral("<dt>");
    const QString body = trimmedBody(selection);

    int definitions = 0;
    int terms = 0;
    // The first line is a term, so the first LF starts a definition.
    bool nextIsDefinition = true;
    QString tagged;
    tagged.reserve(body.size() + 4 * (body.count(QLatin1Char('\n')) + 1));
    for (const QChar c : body) {
        tagged += c;
        if (c != QLatin1Char('\n'))
            continue;
        if (nextIsDefinition) {
            tagged += dd;
            ++definitions;
        } else {
            tagged += dt;
            ++terms;
        }
        nextIsDefinition = !nextIsDefinition;
    }
    DefinitionList out;
    out.text = (uppercase ? QStringLiteral("<DL>") : QStringLiteral("<dl>")) + TagBuilder::CrLf + dt + tagged
               + TagBuilder::CrLf + (uppercase ? QStringLiteral("</DL>") : QStringLiteral("</dl>"));
    // The leading term is not counted, so a paired list has one more definition than counted
    // terms. Two lines give 1 and 0, which pair up; three give 1 and 1, a mismatch; a single line
    // has no definition.
    out.mismatch = definitions == 0 || terms == definitions;
    return out;
}

} // namespace ListBuilder
