/*
 * Reads markup forward and keeps no state between calls: next() reports one token, and the caller
 * decides where to resume, be it the token's end, the end of its name or the place rawTextEnd()
 * gives.
 */
#include "core/syntax/TagTokens.h"

#include "core/syntax/HtmlNames.h"

#include <QString>

namespace TagTokens {

// `to` limits only where a token may start; its name or closing mark can lie beyond it. *token is
// written only when the result is true.
bool next(QStringView text, int from, int to, Token *token)
{
    const int n = int(text.size());
    int i = qMax(0, from);
    while (i < to) {
        const int lt = int(text.indexOf(QLatin1Char('<'), i));
        if (lt < 0 || lt >= to)
            return false;
        Token t;
        t.start = lt;
        if (text.mid(lt, 4) == QLatin1String("<!--")) {
            // Starting at lt + 4 keeps the opening dashes out of the match, so "<!-->" does not
            // close itself.
            const int close = int(text.indexOf(QLatin1String("-->"), lt + 4));
            t.kind = Kind::Comment;
            t.end = close < 0 ? -1 : close + 3;
            *token = t;
            return true;
        }
        if (lt + 1 < n && (text[lt + 1] == QLatin1Char('!') || text[lt + 1] == QLatin1Char('?'))) {
            const int close = int(text.indexOf(QLatin1Char('>'), lt));
            t.kind = Kind::Declaration;
            t.end = close < 0 ? -1 : close + 1;
            *token = t;
            return true;
        }
        const bool closing = lt + 1 < n && text[lt + 1] == QLatin1Char('/');
        const int nameStart = lt + (closing ? 2 : 1);
        int j = nameStart;
        while (j < n && HtmlNames::isNameChar(text[j]))
            ++j;
        // In "a < b" the name is empty and in "<1" it starts with a digit; both are text, and the
        // scan resumes one character on.
        if (j == nameStart || !text[nameStart].isLetter()) {
            i = lt + 1;
            continue;
        }
        t.kind = closing ? Kind::EndTag : Kind::StartTag;
        t.nameStart = nameStart;
        t.nameEnd = j;
        *token = t;
        return true;
    }
    return false;
}

int tagEnd(QStringView text, int from, int to)
{
    QChar quote;
    for (int i = from; i < to; ++i) {
        const QChar c = text[i];
        // Inside quotes only the same quote character counts, so after the name in <a title="x>y">
        // the first ">" is skipped and the last one returned.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i;
        } else if (c == QLatin1Char('<')) {
            return -1;
        }
    }
    return -1;
}

bool isRawText(QStringView name, bool rcdata)
{
    for (const char *raw : {"script", "style"})
        if (name.compare(QLatin1String(raw), Qt::CaseInsensitive) == 0)
            return true;
    if (rcdata)
        for (const char *raw : {"title", "textarea"})
            if (name.compare(QLatin1String(raw), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

int rawTextEnd(QStringView text, int from, QStringView name)
{
    return int(text.indexOf(QLatin1String("</") + name.toString(), from, Qt::CaseInsensitive));
}

} // namespace TagTokens
