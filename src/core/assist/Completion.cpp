/*
 * Works out what is being typed at the caret and lists what could complete it. contextAt gives the
 * kind of place, the prefix typed so far and the offset where that prefix starts; items turns
 * this, with the names gathered in Sources, into candidates, and filter narrows and ranks them by
 * the prefix. namesInMarkup and targetsIn read element names, attribute names and link targets out
 * of a text. An item's label is what is matched, while its insert text leaves out characters
 * already standing before the start offset.
 */
#include "core/assist/Completion.h"

#include "core/assist/MarkupContext.h"
#include "core/html5/Html5.h"
#include "core/syntax/HtmlNames.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace Completion {
namespace {

// "#" is not included, so a numeric reference such as "&#39" is not taken for a named one.
bool isReferenceChar(QChar c)
{
    return c.isLetterOrNumber();
}

QString cased(const QString &name, bool upper)
{
    return upper ? name.toUpper() : name;
}

// Reads the start tag from its "<" up to the caret.
Context insideTag(QStringView text, int lt, int caret)
{
    Context ctx;
    int i = lt + 1;
    while (i < caret && HtmlNames::isNameChar(text[i]))
        ++i;
    ctx.element = text.mid(lt + 1, i - lt - 1).toString();
    if (i == caret)
        return ctx; // still in the name: handled by the caller
    // One pass over the tag, one state per character. The state left at the caret tells what is
    // being typed: in a name or between attributes it is an attribute name, within a value it is
    // that value.
    enum { Between, Name, AfterName, AfterEquals, Quoted, Unquoted } state = Between;
    QChar quote;
    int nameStart = -1;
    QString attr;
    int valueStart = -1;
    for (; i < caret; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('>') && state != Quoted)
            return Context{}; // the tag ended before the caret
        switch (state) {
        case Between:
        case AfterName:
            // "=" counts as such only after a finished name, with or without spaces between them.
            if (c == QLatin1Char('=') && state == AfterName) {
                state = AfterEquals;
            } else if (c.isSpace()) {
                // stays
            } else if (c == QLatin1Char('/')) {
                state = Between;
            } else {
                state = Name;
                nameStart = i;
            }
            break;
        case Name:
            if (c == QLatin1Char('=') || c.isSpace()) {
                // Kept in lower case because items compares it with lower-case names. Only names
                // ended by "=" or a space get into present, so the one still being typed does not
                // rule itself out: in <a href="x" cl the list holds href, and the prefix is "cl".
                attr = text.mid(nameStart, i - nameStart).toString().toLower();
                ctx.present.append(attr);
                state = c == QLatin1Char('=') ? AfterEquals : AfterName;
            }
            break;
        case AfterEquals:
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
                state = Quoted;
                valueStart = i + 1;
            } else if (!c.isSpace()) {
                state = Unquoted;
                valueStart = i;
            }
            break;
        case Quoted:
            if (c == quote)
                state = Between;
            break;
        case Unquoted:
            if (c.isSpace())
                state = Between;
            break;
        }
    }
    if (state == Between || state == AfterName || state == Name) {
        if (state == Name) {
            ctx.start = nameStart;
        } else if (state == AfterName || state == Between) {
            // A new name needs a space before it. Right after a closing quote or a "/" nothing is
            // offered, as the name would be glued to what precedes it.
            if (!text[caret - 1].isSpace())
                return Context{};
            ctx.start = caret;
        }
        ctx.kind = Kind::AttributeName;
        ctx.prefix = text.mid(ctx.start, caret - ctx.start).toString();
        return ctx;
    }
    if (state == Quoted || state == Unquoted) {
        ctx.attribute = attr;
        // A list of values ("rel", "class") completes its last word.
        int s = caret;
        while (s > valueStart && !text[s - 1].isSpace())
            --s;
        ctx.start = s;
        ctx.prefix = text.mid(s, caret - s).toString();
        // A "#" that opens the value of href points into the page. For "#to" the start moves past
        // the "#" and the prefix becomes "to"; in "page.html#to" the word does not begin with "#",
        // so it stays an ordinary value.
        if (attr == QLatin1String("href") && ctx.prefix.startsWith(QLatin1Char('#')) && s == valueStart) {
            ctx.kind = Kind::Target;
            ctx.start = s + 1;
            ctx.prefix = ctx.prefix.mid(1);
        } else {
            ctx.kind = Kind::AttributeValue;
        }
        return ctx;
    }
    // Reached with the caret after "=" and before any quote or value: nothing is offered there.
    return Context{};
}

} // namespace

Context contextAt(QStringView text, int caret)
{
    // Pulls a caret outside the text back to its nearest end, so the reads below stay in range.
    // The tests then go from the narrowest place to the widest: a reference, a name after "<", a
    // name after "</", and last the inside of a start tag. The first that fits decides.
    caret = qBound(0, caret, int(text.size()));
    int w = caret;
    while (w > 0 && HtmlNames::isNameChar(text[w - 1]) && text[w - 1] != QLatin1Char('.'))
        --w;
    // A reference: "&" then letters.
    int r = caret;
    while (r > 0 && isReferenceChar(text[r - 1]))
        --r;
    // Tested before the tags, so a reference is completed inside an attribute value too. Right
    // after the "&" the prefix is empty. The limit of 32 characters keeps a long run of letters
    // from counting as a reference.
    if (r > 0 && text[r - 1] == QLatin1Char('&') && caret - r <= 32 && !MarkupContext::inCommentOrCode(text, caret)) {
        Context ctx;
        ctx.kind = Kind::Reference;
        ctx.start = r;
        ctx.prefix = text.mid(r, caret - r).toString();
        return ctx;
    }
    // A bare "<" is enough to offer the elements, but a digit after it, as in "<3", is not the
    // start of a tag.
    if (w > 0 && text[w - 1] == QLatin1Char('<') && (w == caret || text[w].isLetter())) {
        if (!MarkupContext::isMarkupAt(text, w - 1))
            return Context{};
        Context ctx;
        ctx.kind = Kind::ElementName;
        ctx.start = w;
        ctx.prefix = text.mid(w, caret - w).toString();
        return ctx;
    }
    if (w > 1 && text[w - 1] == QLatin1Char('/') && text[w - 2] == QLatin1Char('<')) {
        if (!MarkupContext::isMarkupAt(text, w - 2))
            return Context{};
        Context ctx;
        ctx.kind = Kind::EndTagName;
        ctx.start = w;
        ctx.prefix = text.mid(w, caret - w).toString();
        return ctx;
    }
    // Inside a start tag: its "<" is the last one before the caret, with no ">" after it outside quotes.
    const int from = qMax(0, caret - 4000);
    // Only the last 4000 characters are searched, which bounds the work per keystroke in a long
    // page; a tag that began earlier gets no suggestions. lt is relative to that window, hence the
    // sum below.
    const int lt = int(text.mid(from, caret - from).lastIndexOf(QLatin1Char('<')));
    if (lt < 0)
        return Context{};
    const int start = from + lt;
    if (start + 1 >= caret || !text[start + 1].isLetter())
        return Context{};
    Context ctx = insideTag(text, start, caret);
    if (ctx.kind == Kind::None || !MarkupContext::isMarkupAt(text, start))
        return Context{};
    return ctx;
}

namespace {

// XML has no fixed vocabulary, so elements and attributes come from Sources, in the order given
// there. Names are inserted in their own case, as XML tells upper from lower case. The five
// references are the ones XML itself defines. Other kinds give an empty list.
QVector<Item> xmlItems(const Context &ctx, const Sources &src)
{
    QVector<Item> out;
    switch (ctx.kind) {
    case Kind::ElementName:
        for (const QString &name : src.elements)
            out.append(Item{name, QString(), name, -1, false});
        break;
    case Kind::EndTagName:
        if (!src.innermostOpen.isEmpty())
            out.append(Item{src.innermostOpen, QString(), src.innermostOpen + QLatin1Char('>'), -1, false});
        for (const QString &name : src.elements)
            if (name != src.innermostOpen)
                out.append(Item{name, QString(), name + QLatin1Char('>'), -1, false});
        break;
    case Kind::AttributeName:
        // present holds lower-case names, so the name is lowered for this comparison only.
        for (const QString &name : src.attributes)
            if (!ctx.present.contains(name.toLower()))
                out.append(Item{name, QString(), name + QLatin1String("=\"\""), int(name.size()) + 2, false});
        break;
    case Kind::Reference:
        for (const char *name : {"amp;", "apos;", "gt;", "lt;", "quot;"}) {
            const QString n = QString::fromLatin1(name);
            out.append(Item{QLatin1Char('&') + n, Html5::referenceCharacters(n), n, -1, false});
        }
        break;
    default:
        break;
    }
    return out;
}

} // namespace

QVector<Item> items(const Context &ctx, const Sources &src)
{
    if (src.xml)
        return xmlItems(ctx, src);
    QVector<Item> out;
    switch (ctx.kind) {
    case Kind::None:
        break;
    case Kind::ElementName:
        for (const QString &name : Html5::elementNames())
            out.append(Item{cased(name, src.uppercase), QString(), cased(name, src.uppercase), -1, false});
        std::sort(out.begin(), out.end(), [](const Item &a, const Item &b) { return a.label < b.label; });
        break;
    // The innermost open element comes first, spelled as in the page, since it is the likeliest to
    // be closed; the others follow in alphabetical order. The comparison ignores case so that an
    // open "DIV" is not listed again as "div".
    case Kind::EndTagName: {
        QVector<Item> rest;
        for (const QString &name : Html5::elementNames())
            if (name.compare(src.innermostOpen, Qt::CaseInsensitive) != 0)
                rest.append(Item{cased(name, src.uppercase), QString(), cased(name, src.uppercase) + QLatin1Char('>'),
                                 -1, false});
        std::sort(rest.begin(), rest.end(), [](const Item &a, const Item &b) { return a.label < b.label; });
        if (!src.innermostOpen.isEmpty())
            out.append(Item{src.innermostOpen, QString(), src.innermostOpen + QLatin1Char('>'), -1, false});
        out += rest;
        break;
    }
    case Kind::AttributeName: {
        QVector<Item> own;
        QVector<Item> global;
        const auto attrs = Html5::attributesOf(ctx.element);
        // attributesOf with an empty name gives the global attributes alone, so the difference is
        // the number of the element's own. If there were 20 in all and 12 global, the first 8
        // would be its own. This relies on attributesOf listing them before the global ones.
        const int ownCount = int(Html5::attributesOf(ctx.element).size() - Html5::attributesOf(QString()).size());
        for (int i = 0; i < attrs.size(); ++i) {
            const Html5::AttributeSpec &a = attrs[i];
            if (ctx.present.contains(a.name))
                continue;
            const QString name = cased(a.name, src.uppercase);
            Item item{name, QString(), name, -1, false};
            // An attribute that takes a value is inserted with its quotes and the caret between
            // them: for href the offset is 4 + 2 = 6. A boolean one is inserted as a bare name.
            // href opens the value list even without fixed values, because the page's targets can
            // complete it.
            if (!a.boolean) {
                item.insert = name + QLatin1String("=\"\"");
                item.caretInInsert = int(name.size()) + 2;
                item.opensValues = !a.values.isEmpty() || a.name == QLatin1String("href");
            }
            (i < ownCount ? own : global).append(item);
        }
        const auto byLabel = [](const Item &a, const Item &b) { return a.label < b.label; };
        std::sort(own.begin(), own.end(), byLabel);
        std::sort(global.begin(), global.end(), byLabel);
        out = own + global;
        break;
    }
    case Kind::AttributeValue:
        if (ctx.attribute == QLatin1String("class")) {
            for (const QString &c : src.classes)
                out.append(Item{c, QString(), c, -1, false});
        } else if (const auto a = Html5::attribute(ctx.element, ctx.attribute)) {
            for (const QString &v : a->values)
                out.append(Item{v, QString(), v, -1, false});
        }
        break;
    // contextAt returns none of these kinds; contexts that carry them are answered by cssItems.
    case Kind::CssProperty:
    case Kind::CssValue:
    case Kind::CssAtRule:
    case Kind::CssPseudoClass:
    case Kind::CssPseudoElement:
    case Kind::CssClass:
    case Kind::CssId:
    case Kind::CssElement:
        out = cssItems(ctx, src);
        break;
    case Kind::Target:
        // The label shows the "#", but the insert text leaves it out, because the context starts
        // after the one already typed.
        for (const QString &t : src.targets)
            out.append(Item{QLatin1Char('#') + t, QString(), t, -1, false});
        break;
    case Kind::Reference:
        for (const Html5::ReferenceSpec &r : Html5::references())
            if (r.name.endsWith(QLatin1Char(';')))
                out.append(Item{QLatin1Char('&') + r.name, r.characters, r.name, -1, false});
        break;
    }
    return out;
}

// Ranks in three groups: the prefix in the same case, the prefix in any case, then the text
// anywhere in the label. Within a group the incoming order is kept. For "ol" the element ol comes
// before col, although col sorts first.
QVector<Item> filter(const QVector<Item> &all, const QString &prefix)
{
    if (prefix.isEmpty())
        return all;
    QVector<Item> exact;
    QVector<Item> starts;
    QVector<Item> contains;
    for (const Item &item : all) {
        // Labels of references and targets carry a leading "&" or "#" the typed text has not.
        const QStringView label =
            QStringView(item.label)
                .mid(item.label.startsWith(QLatin1Char('&')) || item.label.startsWith(QLatin1Char('#')) ? 1 : 0);
        if (label.startsWith(prefix))
            exact.append(item);
        else if (label.startsWith(prefix, Qt::CaseInsensitive))
            starts.append(item);
        else if (label.contains(prefix, Qt::CaseInsensitive))
            contains.append(item);
    }
    return exact + starts + contains;
}

// Adds to both lists, then sorts them and removes duplicates as a whole, including what they held
// before; neither pointer may be null. End tags do not match, because a letter or "_" must follow
// the "<".
void namesInMarkup(QStringView text, QStringList *elements, QStringList *attributes)
{
    static const QRegularExpression tag(QStringLiteral("<([A-Za-z_][\\w:.-]*)([^<>]*)>"));
    // The "=" is required, so attributes written without a value are not collected. The leading
    // space keeps a match from starting in the middle of a name.
    static const QRegularExpression attr(QStringLiteral("\\s([A-Za-z_][\\w:.-]*)\\s*="));
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        elements->append(m.captured(1));
        auto a = attr.globalMatch(m.capturedView(2));
        while (a.hasNext())
            attributes->append(a.next().captured(1));
    }
    elements->removeDuplicates();
    attributes->removeDuplicates();
    elements->sort();
    attributes->sort();
}

// Collects what a "#" link can point to, in page order and without repeats: the name of an a
// element, or the id of any element. The look-behind before name and id keeps attributes such as
// data-id out. Values that differ only in case count as different targets.
QStringList targetsIn(QStringView page)
{
    static const QRegularExpression re(
        QStringLiteral("<(?:a\\b[^>]*?(?<![\\w-])name|[a-z][a-z0-9-]*\\b[^>]*?(?<![\\w-])id)\\s*=\\s*"
                       "(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QSet<QString> seen;
    auto it = re.globalMatch(page);
    while (it.hasNext()) {
        const auto m = it.next();
        // Double-quoted, single-quoted and bare values have a group each, and only one of them can
        // match, so joining the three gives the value. An empty one is skipped.
        QString v = m.captured(1) + m.captured(2) + m.captured(3);
        if (!v.isEmpty() && !seen.contains(v)) {
            seen.insert(v);
            out.append(v);
        }
    }
    return out;
}

} // namespace Completion
