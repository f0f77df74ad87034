/*
 * Finds the addresses that HTML and CSS text refer to, each with its exact range in that text, and
 * works out what an address points to. inPage walks the start tags, handing attributes to
 * tagReferences and style text to inStyleSheet; at uses the same helpers on just the tag or line
 * around one offset. The raw text of a reference can then go to resolve, which sorts it into
 * local, remote or in-page, and a fragment it yields can be looked up with fragmentTarget. Nothing
 * is kept between calls.
 */
#include "core/site/References.h"

#include "core/markup/TagEditing.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <functional>

namespace References {
namespace {

// How far around an offset `at` looks for the tag that holds it.
constexpr int kLook = 8192;

// Just the white space of HTML and CSS. QChar::isSpace() would also accept characters such as the
// no-break space, which would cut an address short.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}

// Both names must be in lower case already, as the comparisons are exact; tagReferences sees to
// that. The href of a base element is left out because it sets a starting point instead of naming
// a target.
std::optional<Kind> attributeKind(const QString &element, const QString &attribute)
{
    if (attribute == QLatin1String("href"))
        return element == QLatin1String("base") ? std::nullopt : std::optional<Kind>(Kind::Href);
    if (attribute == QLatin1String("src"))
        return Kind::Src;
    if (attribute == QLatin1String("srcset"))
        return Kind::Srcset;
    if (attribute == QLatin1String("poster"))
        return Kind::Poster;
    if (attribute == QLatin1String("data") && element == QLatin1String("object"))
        return Kind::Data;
    if (attribute == QLatin1String("action") || attribute == QLatin1String("formaction"))
        return Kind::Action;
    return std::nullopt;
}

// srcset: "a.png 1x, b.png 2x": each candidate's address, up to white space.
void srcsetCandidates(QStringView text, int from, int to, const QString &element, QVector<Reference> *out)
{
    int i = from;
    while (i < to) {
        while (i < to && (isSpace(text[i]) || text[i] == QLatin1Char(',')))
            ++i;
        const int start = i;
        // Only white space ends the address, so commas inside one survive, as in a data: address.
        // It also means that "a.png,b.png" counts as a single address.
        while (i < to && !isSpace(text[i]))
            ++i;
        // In "a.png 1x, b.png 2x" the first address is 0 to 5 with end equal to i, so the
        // descriptor is skipped up to the comma at 8 and the next address starts at 10. In "a.png,
        // b.png" the comma is trimmed off, end is below i, and no descriptor is looked for;
        // otherwise b.png would be swallowed as one.
        int end = i;
        // An address ends before the commas that part it from the next candidate.
        while (end > start && text[end - 1] == QLatin1Char(','))
            --end;
        if (end > start)
            out->append({Kind::Srcset, start, end, text.mid(start, end - start).toString(), element});
        // The descriptor, to the next comma.
        if (end == i)
            while (i < to && text[i] != QLatin1Char(','))
                ++i;
    }
}

void tagReferences(QStringView text, const TagEditing::Tag &tag, QVector<Reference> *out)
{
    const QString element = tag.name.toLower();
    for (const TagEditing::Attribute &a : tag.attributes) {
        if (a.valueStart < 0)
            continue;
        const QString name = a.name.toLower();
        if (name == QLatin1String("style")) {
            // Passing valueStart as the base turns offsets within the value into offsets within
            // the whole text.
            out->append(inStyleSheet(text.mid(a.valueStart, a.valueEnd - a.valueStart), a.valueStart));
            continue;
        }
        const auto kind = attributeKind(element, name);
        if (!kind)
            continue;
        // A srcset can give several references, the other kinds at most one. For those the range
        // covers the whole value, including spaces at its ends, while the stored address is
        // trimmed; an empty value gives none.
        if (*kind == Kind::Srcset)
            srcsetCandidates(text, a.valueStart, a.valueEnd, element, out);
        else if (a.valueEnd > a.valueStart)
            out->append({*kind, a.valueStart, a.valueEnd, a.value.trimmed(), element});
    }
}

// mid() stops at the end of the text, so a word cut off there compares unequal and callers need no
// length check.
bool startsWithAt(QStringView text, int at, QLatin1String word)
{
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

// One pass over the text, in which each branch moves i past what it has read. Addresses keep their
// CSS escapes as written, and base is added to each range.
QVector<Reference> inStyleSheet(QStringView css, int base)
{
    QVector<Reference> out;
    const int n = int(css.size());
    // Set from "@import" until its address is read or a ";" or "{" ends the rule. While it is set,
    // a quoted string counts as an address.
    bool importing = false;
    for (int i = 0; i < n;) {
        const QChar c = css[i];
        if (c == QLatin1Char('/') && i + 1 < n && css[i + 1] == QLatin1Char('*')) {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment runs to the end of the text.
            i = end < 0 ? n : int(end) + 2;
            continue;
        }
        if (c == QLatin1Char('@') && startsWithAt(css, i, QLatin1String("@import"))) {
            importing = true;
            i += 7;
            continue;
        }
        if (c == QLatin1Char(';') || c == QLatin1Char('{'))
            importing = false;
        // A string names no file, unless an @import reads it.
        if (!importing && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
            int j = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. An unclosed string ends at the line break. j may pass n, which simply ends
            // the outer loop.
            while (j < n && css[j] != c && css[j] != QLatin1Char('\n'))
                j += css[j] == QLatin1Char('\\') ? 2 : 1;
            i = j + 1;
            continue;
        }
        // The character before must not continue a name, or "curl(" and "my-url(" would match as
        // well.
        const bool url = (c == QLatin1Char('u') || c == QLatin1Char('U')) && startsWithAt(css, i, QLatin1String("url("))
                         && (i == 0 || !(css[i - 1].isLetterOrNumber() || css[i - 1] == QLatin1Char('-')));
        if (url || (importing && (c == QLatin1Char('"') || c == QLatin1Char('\'')))) {
            // With base 100, url("a.png") has its quote at 4, so start is 5, end 10 and next 11,
            // giving the range 105 to 110.
            int j = url ? i + 4 : i;
            while (url && j < n && isSpace(css[j]))
                ++j;
            int start = j;
            int end;
            int next;
            if (j < n && (css[j] == QLatin1Char('"') || css[j] == QLatin1Char('\''))) {
                const QChar quote = css[j];
                start = j + 1;
                end = start;
                while (end < n && css[end] != quote && css[end] != QLatin1Char('\n'))
                    end += css[end] == QLatin1Char('\\') ? 2 : 1;
                // An escape as the last character can carry end one past the text.
                end = qMin(end, n);
                next = end + 1;
            } else {
                end = start;
                while (end < n && css[end] != QLatin1Char(')') && !isSpace(css[end]))
                    ++end;
                next = end;
            }
            if (end > start)
                out.append({importing ? Kind::CssImport : Kind::CssUrl, base + start, base + end,
                            css.mid(start, end - start).toString(), QString()});
            // Cleared after the first address, so later strings in the same rule, such as those in
            // its conditions, are not taken for files.
            importing = false;
            i = qMax(next, i + 1);
            continue;
        }
        ++i;
    }
    return out;
}

QVector<Reference> inPage(QStringView page)
{
    QVector<Reference> out;
    TagEditing::eachStartTag(page, [&](const TagEditing::Tag &tag, int rawEnd) {
        tagReferences(page, tag, &out);
        // The text between the tag's end and rawEnd is the style sheet itself; its references
        // follow those of the tag's own attributes.
        if (rawEnd >= 0 && tag.name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            out.append(inStyleSheet(page.mid(tag.end, rawEnd - tag.end), tag.end));
        return true;
    });
    return out;
}

std::optional<Reference> at(QStringView text, int offset, bool styleSheet)
{
    const int n = int(text.size());
    if (offset < 0 || offset > n)
        return std::nullopt;
    // Both ends count as inside, so a caret just behind the last character still finds the
    // address.
    const auto holding = [offset](const QVector<Reference> &refs) -> std::optional<Reference> {
        for (const Reference &r : refs)
            if (r.start <= offset && offset <= r.end)
                return r;
        return std::nullopt;
    };
    if (!styleSheet) {
        // The tag around the offset: the nearest "<" before it that starts one reaching past it.
        int lt = offset;
        // A "<" may stand inside an attribute value or start a tag that ends before the offset, so
        // a few earlier ones are tried too.
        for (int tries = 0; tries < 4; ++tries) {
            // The guard matters: lastIndexOf() takes a start of -1 as the last character and would
            // search the text from its end.
            lt = lt <= 0 ? -1 : int(text.lastIndexOf(QLatin1Char('<'), lt - 1));
            if (lt < 0 || offset - lt > kLook)
                break;
            const TagEditing::Tag tag = TagEditing::readTag(text, lt, kLook);
            if (tag.start < 0 || tag.end <= offset)
                continue;
            QVector<Reference> refs;
            tagReferences(text, tag, &refs);
            if (auto r = holding(refs))
                return r;
            // The enclosing tag is found but holds no reference here; the line is still tried as
            // CSS below.
            break;
        }
    }
    // CSS: the line the offset is on.
    const int lineStart = offset == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1;
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), offset);
    if (lineEnd < 0)
        lineEnd = n;
    if (offset - lineStart > kLook || lineEnd - offset > kLook)
        return std::nullopt;
    // Only this line is scanned, so a comment or @import begun on an earlier line is not known
    // here.
    return holding(inStyleSheet(text.mid(lineStart, lineEnd - lineStart), lineStart));
}

Target resolve(const QString &raw, const QString &documentFolder, const QString &siteRoot)
{
    Target t;
    const QString value = raw.trimmed();
    if (value.isEmpty())
        return t;
    if (value.startsWith(QLatin1Char('#'))) {
        t.where = Target::Where::InPage;
        t.fragment = QUrl::fromPercentEncoding(value.mid(1).toUtf8());
        return t;
    }
    // Must come before the test for a leading "/", which would take "//host/a.png" for a path
    // under the site root.
    if (value.startsWith(QLatin1String("//"))) {
        t.where = Target::Where::Remote;
        return t;
    }
    // A scheme: an ASCII letter, then letters, digits, "+", "-" or ".", then ":".
    int i = 0;
    // Reads i by reference, so the first character has to be a letter. In "img/a:b.png" the scan
    // stops at the slash, no colon follows, and the value stays a path.
    const auto schemeChar = [&](QChar c) {
        return c.unicode() < 128
               && (c.isLetter()
                   || (i > 0
                       && (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'))));
    };
    while (i < value.size() && schemeChar(value[i]))
        ++i;
    QString path = value;
    if (i > 0 && i < value.size() && value[i] == QLatin1Char(':')) {
        // Every scheme but file counts as remote, mailto: and data: included.
        if (value.left(i).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) {
            t.where = Target::Where::Remote;
            return t;
        }
        const QUrl url(value);
        t.where = Target::Where::Local;
        t.path = QDir::cleanPath(url.toLocalFile());
        t.fragment = url.fragment(QUrl::FullyDecoded);
        return t;
    }
    // The fragment is cut before the query, because a "?" after the "#" belongs to the fragment.
    if (const qsizetype hash = path.indexOf(QLatin1Char('#')); hash >= 0) {
        t.fragment = QUrl::fromPercentEncoding(path.mid(hash + 1).toUtf8());
        path.truncate(hash);
    }
    if (const qsizetype query = path.indexOf(QLatin1Char('?')); query >= 0)
        path.truncate(query);
    // Decoded only after cutting, so that "a%23b.html#c" gives the file a#b.html and the fragment
    // c.
    path = QUrl::fromPercentEncoding(path.toUtf8());
    if (path.isEmpty()) {
        // "?page=2#top": the page itself.
        t.where = t.fragment.isEmpty() ? Target::Where::Nothing : Target::Where::InPage;
        return t;
    }
    // With the site root /site and the folder /site/docs, "/img/a.png" and "../img/a.png" both
    // become /site/img/a.png. cleanPath() works on the text alone, so the file need not exist.
    const QString root = siteRoot.isEmpty() ? documentFolder : siteRoot;
    t.where = Target::Where::Local;
    t.path =
        QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? root + path : documentFolder + QLatin1Char('/') + path);
    return t;
}

namespace {

// Each start tag with an id (or an a with a name), in order, until `stop` says enough.
void eachTarget(QStringView page, const std::function<bool(const QString &name, int start)> &stop)
{
    TagEditing::eachStartTag(page, [&](const TagEditing::Tag &tag, int) {
        // The two callbacks answer in opposite senses: true from stop means enough, while false
        // ends the walk over the tags.
        if (const TagEditing::Attribute *id = tag.find(QStringLiteral("id")); id && stop(id->value, tag.start))
            return false;
        if (tag.name.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0)
            if (const TagEditing::Attribute *a = tag.find(QStringLiteral("name")); a && stop(a->value, tag.start))
                return false;
        return true;
    });
}

} // namespace

// Gives the start of the first tag with that exact name, letter case included, or -1. An empty
// name finds nothing, even if an id is empty.
int fragmentTarget(QStringView page, const QString &name)
{
    int found = -1;
    if (!name.isEmpty())
        eachTarget(page, [&](const QString &id, int start) {
            if (id != name)
                return false;
            found = start;
            return true;
        });
    return found;
}

QStringList fragmentNames(QStringView page)
{
    QStringList names;
    eachTarget(page, [&](const QString &id, int) {
        // Names come in page order and may repeat, for instance when an a element has the same id
        // and name.
        names << id;
        return false;
    });
    return names;
}

bool isImagePath(const QString &path)
{
    static const QStringList endings{QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                     QStringLiteral("gif"), QStringLiteral("svg"),  QStringLiteral("webp"),
                                     QStringLiteral("bmp"), QStringLiteral("ico"),  QStringLiteral("avif"),
                                     QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("apng")};
    // Goes by the ending after the last dot, in any letter case, without opening the file; a query
    // still attached would spoil the match.
    return endings.contains(QFileInfo(path).suffix().toLower());
}

} // namespace References
