/*
 * Reads start tags into attributes with exact offsets and writes changed values back through those
 * offsets. readTag does the scanning: eachStartTag runs it on each start tag token of a page, and
 * at runs it on the one tag the caret belongs to. rewrite then replaces pieces of the tag's text
 * at the offsets readTag recorded. Those offsets count from the start of the view that was read,
 * so rewrite needs the same text, unchanged since the read. Nothing is remembered between calls.
 */
#include "core/markup/TagEditing.h"

#include "core/assist/MarkupContext.h"
#include "core/html5/Html5.h"
#include "core/syntax/HtmlNames.h"
#include "core/syntax/TagMatcher.h"
#include "core/syntax/TagTokens.h"

#include <QRegularExpression>

namespace TagEditing {

namespace {

// Whether a tag refused at the "<" at `at` refuses every "<" inside it too.  Without quotes every name
// and value ends at a space, so a tag read from inside meets the same spaces and then this "<" where an
// attribute would start, unless an "=" before those spaces makes what follows a value.
bool refusesInside(QStringView text, int lt, int at)
{
    const QStringView inside = text.mid(lt, at - lt);
    if (inside.contains(QLatin1Char('"')) || inside.contains(QLatin1Char('\'')))
        return false;
    // Looks back over spaces and slashes for an "=". In <a b=<c= <i> the outer read is refused at
    // the last "<", but a read from <c takes <i as a value and does find a tag, so the answer
    // there is false.
    int p = at - 1;
    while (p > lt && (text[p].isSpace() || text[p] == QLatin1Char('/')))
        --p;
    return text[p] != QLatin1Char('=');
}

} // namespace

Tag readTag(QStringView text, int lt, int limit, int *refusedAt)
{
    Tag tag;
    // A view cut short keeps every offset: what lies beyond is simply not read.
    if (lt >= 0 && limit >= 0 && lt + qsizetype(limit) < text.size())
        text = text.left(lt + limit);
    const int n = int(text.size());
    // A letter must follow the "<" at once, so "</p", "<!--" and "< p" all leave start at -1.
    if (lt < 0 || lt + 1 >= n || text[lt] != QLatin1Char('<') || !text[lt + 1].isLetter())
        return tag;
    int i = lt + 1;
    while (i < n && HtmlNames::isNameChar(text[i]))
        ++i;
    tag.name = text.mid(lt + 1, i - lt - 1).toString();
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('>')) {
            tag.start = lt;
            tag.end = i + 1;
            // For <br /> read at 0 the ">" is at 5 and the slash at 4; stepping back over the
            // space gives 3, so an added attribute lands right after the name and the " />" stays.
            tag.insertAt = (i > 0 && text[i - 1] == QLatin1Char('/')) ? i - 1 : i;
            while (tag.insertAt > lt && text[tag.insertAt - 1].isSpace())
                --tag.insertAt;
            return tag;
        }
        // Reached only where an attribute could begin; within an attribute name or a value "<" is
        // an ordinary character.
        if (c == QLatin1Char('<')) {
            if (refusedAt && refusesInside(text, lt, i))
                *refusedAt = i;
            return Tag{};
        }
        if (c.isSpace() || c == QLatin1Char('/')) {
            ++i;
            continue;
        }
        Attribute a;
        a.start = i;
        // A slash ends the name only when ">" follows it, so <input disabled/> yields "disabled"
        // without the slash.
        while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('=') && text[i] != QLatin1Char('>')
               && !(text[i] == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('>')))
            ++i;
        a.name = text.mid(a.start, i - a.start).toString();
        // j looks ahead for "=" while i stays at the end of the name: without an "=" the spaces
        // passed do not become part of the attribute.
        int j = i;
        while (j < n && text[j].isSpace())
            ++j;
        if (j < n && text[j] == QLatin1Char('=')) {
            ++j;
            while (j < n && text[j].isSpace())
                ++j;
            if (j < n && (text[j] == QLatin1Char('"') || text[j] == QLatin1Char('\''))) {
                a.quote = text[j];
                // The search runs past any ">", which is plain text within quotes. With no closing
                // quote before the end of the view, or before the limit, there is no tag.
                const int close = int(text.indexOf(a.quote, j + 1));
                if (close < 0)
                    return Tag{};
                a.valueStart = j + 1;
                a.valueEnd = close;
                i = close + 1;
            } else {
                a.valueStart = j;
                while (j < n && !text[j].isSpace() && text[j] != QLatin1Char('>'))
                    ++j;
                a.valueEnd = j;
                i = j;
            }
            // The decoded value can be shorter than its source, so the source's length comes only
            // from valueStart and valueEnd.
            a.value = Html5::decodeReferences(text.mid(a.valueStart, a.valueEnd - a.valueStart));
        }
        a.end = i;
        tag.attributes.append(a);
    }
    return Tag{};
}

namespace {

bool isHex(QChar c)
{
    return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

} // namespace

// The first of duplicate attributes wins. The pointer leads into attributes and lasts only while
// the tag and that list stay as they are.
const Attribute *Tag::find(const QString &n) const
{
    for (const Attribute &a : attributes)
        if (a.name.compare(n, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

// Gives an empty string both for a missing attribute and for one without a value; find tells them
// apart.
QString Tag::value(const QString &n) const
{
    const Attribute *a = find(n);
    return a ? a->value : QString();
}

void eachStartTag(QStringView page, const std::function<bool(const Tag &tag, int rawEnd)> &f, bool rcdata)
{
    const int n = int(page.size());
    TagTokens::Token t;
    for (int at = 0; at < n && TagTokens::next(page, at, n, &t);) {
        if (t.kind == TagTokens::Kind::Comment || t.kind == TagTokens::Kind::Declaration) {
            at = t.end < 0 ? n : t.end;
            continue;
        }
        if (t.kind == TagTokens::Kind::EndTag) {
            at = t.nameEnd;
            continue;
        }
        const Tag tag = readTag(page, t.start);
        if (tag.start < 0) {
            // Resumes just after the name, not after the whole refused stretch, so a tag that
            // starts further inside it is still found.
            at = t.nameEnd;
            continue;
        }
        at = tag.end;
        int rawEnd = -1;
        if (TagTokens::isRawText(t.name(page), rcdata)) {
            const int end = TagTokens::rawTextEnd(page, at, t.name(page));
            rawEnd = end < 0 ? n : end;
            // Moves past the raw text before the next token is sought, so a "<" in a script is not
            // taken for a tag.
            at = rawEnd;
        }
        if (!f(tag, rawEnd))
            return;
    }
}

Found at(QStringView text, int caret)
{
    Found f;
    const int n = int(text.size());
    caret = qBound(0, caret, n);
    // A colour code holding the caret: "#" and three or six hex digits.
    int s = caret;
    // With "#ff0000" at 0 and the caret at 4, s steps back to 1, the forward scan ends at 7, and
    // the result is start 0, length 7. The bound of seven keeps a long run of hex digits from
    // being walked to its beginning.
    while (s > 0 && isHex(text[s - 1]) && caret - s < 7)
        --s;
    if (s > 0 && text[s - 1] == QLatin1Char('#')) {
        int e = s;
        while (e < n && isHex(text[e]))
            ++e;
        const int digits = e - s;
        // Keeps the start of a longer word from passing as a colour: "#addition" has three hex
        // digits, but a letter follows them.
        const bool boundary = e >= n || !(text[e].isLetterOrNumber() || text[e] == QLatin1Char('_'));
        // Style text holds colour codes as style attributes do; script text and comments do not.
        const bool colourPlace =
            !MarkupContext::inComment(text, s) && MarkupContext::codeElementAt(text, s) != QLatin1String("script");
        if ((digits == 3 || digits == 6) && boundary && colourPlace) {
            f.kind = Kind::Color;
            f.colorStart = s - 1;
            f.colorLength = digits + 1;
            return f;
        }
    }
    if (MarkupContext::inCommentOrCode(text, caret))
        return f;
    // The tag holding the caret.
    const int from = qMax(0, caret - MarkupContext::kLookBack);
    // Both positions count from `from`, and -1 means none within the look-back. A "<" later than
    // the last ">" means the caret is still inside a tag; a caret right before a "<" counts as
    // text.
    const int lt = int(text.mid(from, caret - from).lastIndexOf(QLatin1Char('<')));
    const int gt = int(text.mid(from, caret - from).lastIndexOf(QLatin1Char('>')));
    Tag tag;
    if (lt >= 0 && lt > gt) {
        const int at = from + lt;
        if (at + 1 < n && text[at + 1] == QLatin1Char('/')) {
            // An end tag: its start tag.
            if (const auto pair = TagMatcher::find(text, qMin(n, at + 2)))
                tag = readTag(text, pair->partner.start);
        } else {
            tag = readTag(text, at);
        }
    } else {
        // In text: the innermost a around it.
        for (const auto &open : MarkupContext::openElements(text, caret)) {
            // No break here: a later match in the list replaces an earlier one.
            if (open.name.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0)
                tag = readTag(text, open.start);
        }
    }
    if (tag.start < 0)
        return f;
    // Set for other elements too, so a caret in a p returns its tag with kind None.
    f.tag = tag;
    const QString name = tag.name.toLower();
    if (name == QLatin1String("img")) {
        f.kind = Kind::Image;
    } else if (name == QLatin1String("a")) {
        if (tag.find(QStringLiteral("href")))
            f.kind = tag.value(QStringLiteral("href")).startsWith(QLatin1Char('#')) ? Kind::LocalLink : Kind::Hyperlink;
        else if (tag.find(QStringLiteral("name")) || tag.find(QStringLiteral("id")))
            f.kind = Kind::Target;
    }
    return f;
}

QString rewrite(QStringView text, const Tag &tag, const QVector<Change> &changes, bool uppercase)
{
    QString out = text.mid(tag.start, tag.end - tag.start).toString();
    // Later places first, so earlier offsets stay right.
    struct Edit {
        int at;
        int length;
        QString text;
    };
    QVector<Edit> edits;
    QString added;
    for (const Change &c : changes) {
        const Attribute *a = tag.find(c.name);
        // Compares decoded values, so an &amp;amp; in the source stays as written when its value
        // is unchanged. An attribute without a value also stays when the new value is empty.
        if (a && a->value == c.value)
            continue;
        QString quoted = c.value;
        // An existing quote character is kept. An unquoted value such as width=5 stays unquoted
        // when it becomes 10, but gets double quotes when it becomes "10 px".
        QChar quote = a ? a->quote : QChar();
        const bool needsQuotes =
            quoted.isEmpty() || quoted.contains(QRegularExpression(QStringLiteral("[\\s\"'=<>`]")));
        if (quote.isNull() && needsQuotes)
            quote = QLatin1Char('"');
        // Only the enclosing quote character has to be escaped; the other kind may stand in the
        // value as it is.
        if (!quote.isNull())
            quoted.replace(quote, quote == QLatin1Char('"') ? QStringLiteral("&quot;") : QStringLiteral("&#39;"));
        const QString value = quote.isNull() ? quoted : quote + quoted + quote;
        if (!a) {
            if (!c.value.isEmpty())
                added +=
                    QLatin1Char(' ') + (uppercase ? c.name.toUpper() : c.name.toLower()) + QLatin1Char('=') + value;
            continue;
        }
        if (c.value.isEmpty()) {
            // The attribute goes, with the space before it.
            int s = a->start;
            while (s > tag.start && text[s - 1].isSpace())
                --s;
            edits.append({s, a->end - s, QString()});
        } else if (a->valueStart < 0) {
            edits.append({a->end, 0, QLatin1Char('=') + value});
        } else {
            // The new value brings its own quotes, so the old ones are replaced too: in <a
            // href="x"> at 0 the value is 9 to 10 and the edit covers 8 to 11.
            const int s = a->quote.isNull() ? a->valueStart : a->valueStart - 1;
            const int e = a->quote.isNull() ? a->valueEnd : a->valueEnd + 1;
            edits.append({s, e - s, value});
        }
    }
    if (!added.isEmpty())
        edits.append({tag.insertAt, 0, added});
    std::sort(edits.begin(), edits.end(), [](const Edit &x, const Edit &y) { return x.at > y.at; });
    for (const Edit &e : edits)
        out.replace(e.at - tag.start, e.length, e.text);
    return out;
}

} // namespace TagEditing
