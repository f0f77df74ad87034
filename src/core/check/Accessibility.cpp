/*
 * Reads a page's start tags into a list, then tries the rules of one table on each tag in document
 * order, turning what fails into a warning with a line and column. Element contents and labels are
 * gathered before that loop, so a field can be matched with a label that stands after it. The loop
 * carries the last heading level, the ids met and the first title from tag to tag. Whether the
 * title is missing or empty is decided only after the loop.
 */
#include "core/check/Accessibility.h"

#include "core/html5/Html5.h"
#include "core/markup/Structure.h"
#include "core/markup/TagEditing.h"
#include "core/syntax/TagTokens.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Accessibility {
namespace {

using PageProblems::Problem;

// The test picks the case in check(); an attribute left "" is one its test does not read. Order
// matters: ruleElements() is matched to this table by index, and warnings for one tag come out in
// this order.
const QVector<Rule> kRules{
    {Test::MissingAttribute, "img", "alt", "The image has no alt text", "1.1.1"},
    {Test::NoLabel, "input select textarea", "", "The form field has no label", "4.1.2"},
    {Test::MissingAttribute, "html", "lang", "The page does not name its language: <html> has no lang", "3.1.1"},
    {Test::NoText, "a", "", "The link has no text a reader would hear", "2.4.4"},
    {Test::NoText, "button", "", "The button has no text a reader would hear", "4.1.2"},
    {Test::HeadingOrder, "h1 h2 h3 h4 h5 h6", "", "The heading skips a level", "1.3.1"},
    {Test::DuplicateId, "", "id", "The id is used by an earlier element too", "4.1.1"},
    {Test::NoTitle, "title", "", "The page has no title", "2.4.2"},
    {Test::MissingAttribute, "iframe", "title", "The frame has no title", "4.1.2"},
};

struct Tag {
    int start;
    QString name; // lower case
    TagEditing::Tag read;
    int rawEnd; // where a title's text ends
};

// Empty text is blank too. QChar::isSpace takes a no-break space as space, so text holding nothing
// else is blank as well.
bool blank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Each rule's element names, split once.
const QVector<QStringList> &ruleElements()
{
    // Skipping empty parts gives a rule with no element names an empty list, so no tag is "named"
    // by it; DuplicateId looks at every tag instead.
    static const QVector<QStringList> lists = [] {
        QVector<QStringList> out;
        for (const Rule &r : kRules)
            out << QString::fromLatin1(r.elements).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return out;
    }();
    return lists;
}

// With the detail ": <h4> after <h2>" the heading rule reads "The heading skips a level: <h4>
// after <h2> (WCAG 1.3.1)".
QString messageOf(const Rule &rule, const QString &detail = QString())
{
    return QString::fromUtf8(rule.message) + detail + QStringLiteral(" (WCAG ") + QString::fromLatin1(rule.criterion)
           + QLatin1Char(')');
}

// What a screen reader reads out of a stretch of markup: its text and its pictures' alt text.
bool heard(QStringView page, int from, int to)
{
    TagTokens::Token t;
    int at = from;
    while (at < to) {
        const bool more = TagTokens::next(page, at, to, &t);
        const int textEnd = more ? t.start : to;
        // References are decoded first, so that one standing for a space is not heard as text.
        if (!blank(Html5::decodeReferences(page.mid(at, textEnd - at))))
            return true;
        if (!more)
            break;
        if (t.kind == TagTokens::Kind::Comment || t.kind == TagTokens::Kind::Declaration) {
            // A comment or declaration that never ends takes up the rest of the stretch.
            at = t.end < 0 ? to : t.end;
            continue;
        }
        const int gt = TagTokens::tagEnd(page, t.nameEnd, to);
        // For a tag without its ">" reading goes on right after the name, so the loop still moves
        // forward.
        at = gt < 0 ? t.nameEnd : gt + 1;
        if (t.kind == TagTokens::Kind::EndTag)
            continue;
        const TagEditing::Tag tag = TagEditing::readTag(page, t.start);
        if (tag.start < 0)
            continue;
        const QString name = tag.name.toLower();
        const bool picture =
            name == QLatin1String("img") || name == QLatin1String("area") || name == QLatin1String("input");
        // An alt counts on the picture elements only, an aria-label on any element.
        if ((picture && !blank(tag.value(QStringLiteral("alt")))) || !blank(tag.value(QStringLiteral("aria-label"))))
            return true;
        if (TagTokens::isRawText(name)) {
            // The content of a raw text element is stepped over, so its characters never count as
            // text that is heard.
            const int end = TagTokens::rawTextEnd(page, at, name);
            at = end < 0 ? to : end;
        }
    }
    return false;
}

// A title counts on the element itself, but not on elements inside it, where heard() accepts only
// text, alt and aria-label.
bool namedBySelf(const TagEditing::Tag &tag)
{
    for (const char *a : {"aria-label", "aria-labelledby", "title"})
        if (!blank(tag.value(QString::fromLatin1(a))))
            return true;
    return false;
}

} // namespace

QVector<Problem> check(QStringView page)
{
    // The start tags, outside comments and raw text.
    QVector<Tag> tags;
    TagEditing::eachStartTag(
        page,
        [&](const TagEditing::Tag &read, int rawEnd) {
            tags.append({read.start, read.name.toLower(), read, rawEnd});
            return true;
        },
        true);
    // Where each element's content is, as HTML ends it.
    QHash<int, Structure::Span> content;
    QVector<Structure::Span> labels;
    for (const Structure::Element &e : Structure::elements(page)) {
        // Keyed by the offset of the start tag, which is also Tag::start; this is how a tag finds
        // its content below.
        content.insert(e.whole.start, e.content);
        if (page.mid(e.whole.start, 6).compare(QLatin1String("<label"), Qt::CaseInsensitive) == 0)
            labels.append(e.whole);
    }
    // inLabel's binary search needs the labels ordered by start.
    std::sort(labels.begin(), labels.end(),
              [](const Structure::Span &a, const Structure::Span &b) { return a.start < b.start; });
    const auto inLabel = [&](int offset) {
        auto it = std::upper_bound(labels.cbegin(), labels.cend(), offset,
                                   [](int at, const Structure::Span &s) { return at < s.start; });
        // The candidate is the last label starting at or before the offset, and its end is
        // exclusive: a label over 10..60 holds a field at 25 but not one at 60.
        return it != labels.cbegin() && (it - 1)->end > offset;
    };
    // A for="" puts an empty string in this set, so NoLabel checks that a field's id is not empty
    // before looking it up.
    QSet<QString> labelled;
    for (const Tag &tag : std::as_const(tags))
        if (tag.name == QLatin1String("label"))
            labelled.insert(tag.read.value(QStringLiteral("for")));

    const PageProblems::Places places(page);
    QVector<Problem> out;
    const auto warn = [&](int offset, const QString &message) {
        Problem p;
        p.kind = PageProblems::Kind::Warning;
        p.message = message;
        places.at(offset, &p.line, &p.column);
        out.append(p);
    };
    bool whole = false; // a page, not a piece of one that another includes
    int head = -1;
    int lastHeading = 0;
    QHash<QString, int> ids;
    // Points into tags, which must not be changed from here on.
    const Tag *title = nullptr;
    for (const Tag &tag : std::as_const(tags)) {
        const QString &name = tag.name;
        if (name == QLatin1String("html") || name == QLatin1String("head") || name == QLatin1String("body"))
            whole = true;
        if (name == QLatin1String("head") && head < 0)
            head = tag.start;
        if (name == QLatin1String("title") && !title)
            title = &tag;
        // By index, since the rule and its split names are matched by position.
        for (int r = 0; r < kRules.size(); ++r) {
            const Rule &rule = kRules[r];
            const bool named = ruleElements()[r].contains(name);
            switch (rule.test) {
            case Test::MissingAttribute:
                // Presence is tested, not the value: <img alt=""> passes, <img> without alt is
                // warned about.
                if (named && !tag.read.find(QString::fromLatin1(rule.attribute)))
                    warn(tag.start, messageOf(rule));
                break;
            case Test::NoLabel: {
                if (!named)
                    break;
                const QString type = tag.read.value(QStringLiteral("type")).trimmed().toLower();
                // Fields no one types in, or that say what they do themselves.
                static const QSet<QString> unlabelled{QStringLiteral("hidden"), QStringLiteral("submit"),
                                                      QStringLiteral("reset"), QStringLiteral("button"),
                                                      QStringLiteral("image")};
                if (name == QLatin1String("input") && unlabelled.contains(type))
                    break;
                const QString id = tag.read.value(QStringLiteral("id"));
                // One of three is enough: a naming attribute of its own, a label whose for is its
                // id, or a label around it.
                if (namedBySelf(tag.read) || (!id.isEmpty() && labelled.contains(id)) || inLabel(tag.start))
                    break;
                warn(tag.start, messageOf(rule, QStringLiteral(": <") + name + QLatin1Char('>')));
                break;
            }
            case Test::NoText: {
                // An <a> without href is not a link, so it needs no text.
                if (!named || (name == QLatin1String("a") && !tag.read.find(QStringLiteral("href"))))
                    break;
                // An element with no recorded content can pass only through its own attributes.
                const auto c = content.constFind(tag.start);
                if (namedBySelf(tag.read) || (c != content.cend() && heard(page, c->start, c->end)))
                    break;
                warn(tag.start, messageOf(rule));
                break;
            }
            case Test::HeadingOrder:
                if (named) {
                    const int level = name.mid(1).toInt();
                    // Zero means no heading yet, so the first may have any level. After h2, h4 is
                    // warned about (4 > 3), while h3 or a step back to h1 is not.
                    if (lastHeading > 0 && level > lastHeading + 1)
                        warn(tag.start,
                             messageOf(rule, QStringLiteral(": <%1> after <h%2>").arg(name).arg(lastHeading)));
                    // Set even after a warning, so h2 h4 h5 gives one warning, not two.
                    lastHeading = level;
                }
                break;
            case Test::DuplicateId: {
                const TagEditing::Attribute *a = tag.read.find(QString::fromLatin1(rule.attribute));
                if (!a || a->value.isEmpty())
                    break;
                // The first element with an id is left alone; each later one is warned about, at
                // the attribute rather than the tag. The comparison is case-sensitive.
                if (ids.contains(a->value))
                    warn(a->start, messageOf(rule, QStringLiteral(": \"") + a->value + QLatin1Char('"')));
                else
                    ids.insert(a->value, a->start);
                break;
            }
            case Test::NoTitle:
                break; // once the whole page is read
            }
        }
    }
    for (const Rule &rule : kRules) {
        if (rule.test != Test::NoTitle || !whole)
            continue;
        if (!title) {
            // A missing title has no place of its own: the warning goes to the first <head>, or to
            // the start of the page when there is none.
            warn(qMax(head, 0), messageOf(rule));
        } else {
            const int from = title->read.end;
            if (blank(Html5::decodeReferences(page.mid(from, title->rawEnd - from))))
                warn(title->start, QStringLiteral("The page's title is empty (WCAG ")
                                       + QString::fromLatin1(rule.criterion) + QLatin1Char(')'));
        }
    }
    // Not sorted by position, as the title's warning comes last wherever it stands; offsetsOf()
    // needs sortByPosition() first.
    return out;
}

} // namespace Accessibility
