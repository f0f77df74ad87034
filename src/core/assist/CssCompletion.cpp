/*
 * Works out what can be completed at a caret in CSS, lists the entries, and collects class names,
 * ids and style sheet links from text. cssPlaceAt() runs the lexer up to the caret and hands its
 * state to cssPlaceFrom(), which reduces it to a place such as selector or value. cssContextAt()
 * combines that place with the characters before the caret into a Context, and cssItems() turns
 * the Context into entries. The scanning functions at the end work on plain text and need none of
 * these steps.
 */
#include "core/assist/Completion.h"
#include "core/html5/Css.h"
#include "core/html5/Html5.h"
#include "core/syntax/Lexers.h"

#include <QRegularExpression>

namespace Completion {
namespace {

// Decides both where a typed prefix starts and where a class name in a selector ends, so a change
// here affects completion and classesDefinedIn() alike.
bool isCssNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// Entries that insert just what they show, with the caret after them.
QVector<Item> plain(const QStringList &names)
{
    QVector<Item> out;
    out.reserve(names.size());
    for (const QString &n : names)
        out.append(Item{n, QString(), n, -1, false});
    return out;
}

} // namespace

bool cssPlaceAt(FileType::Type type, int in, QStringView line, int caret, CodeLexers::CssPlace *place)
{
    const Lexers::Lexer lexer = Lexers::forType(type);
    if (!lexer.stateAfter)
        return false;
    // Only the text before the caret is lexed, so what follows it on the line has no influence.
    // The caret is clamped because first() must not be given a length outside the line.
    return cssPlaceFrom(type, lexer.stateAfter(line.first(qBound(0, caret, int(line.size()))), in), place);
}

bool cssPlaceFrom(FileType::Type type, int stateAtCaret, CodeLexers::CssPlace *place)
{
    if (type == FileType::Type::Css) {
        *place = CodeLexers::cssPlace(stateAtCaret);
        return true;
    }
    // An HTML state also carries the language it is in. That has to be CSS before the inner code
    // state can be read as a CSS one. When false is returned, place is left untouched.
    if (!Lexers::forType(type).isHtml || HtmlLexer::langOf(stateAtCaret) != HtmlLexer::Lang::Css)
        return false;
    *place = CodeLexers::cssPlace(HtmlLexer::codeStateOf(stateAtCaret));
    return true;
}

Context cssContextAt(QStringView line, int caret, CodeLexers::CssPlace place)
{
    using P = CodeLexers::CssPlace;
    caret = qBound(0, caret, int(line.size()));
    // Walks back over the name being typed; w is where it starts, and the character before it
    // decides the kind. In "a:ho" with the caret at 4, w is 2 and that character is ":".
    int w = caret;
    while (w > 0 && isCssNameChar(line[w - 1]))
        --w;
    // A null character means the name starts the line; selectors and properties treat that like
    // white space.
    const QChar before = w > 0 ? line[w - 1] : QChar();
    Context ctx;
    ctx.start = w;
    ctx.prefix = line.mid(w, caret - w).toString();
    switch (place) {
    case P::Comment:
        return Context{};
    case P::Prelude:
        if (before == QLatin1Char('@'))
            ctx.kind = Kind::CssAtRule;
        break;
    case P::Selector:
        // Two colons make a pseudo-element, one a pseudo-class: "a::be" against "a:ho". w > 1
        // keeps the look further back inside the line.
        if (before == QLatin1Char(':'))
            ctx.kind = w > 1 && line[w - 2] == QLatin1Char(':') ? Kind::CssPseudoElement : Kind::CssPseudoClass;
        else if (before == QLatin1Char('.'))
            ctx.kind = Kind::CssClass;
        else if (before == QLatin1Char('#'))
            ctx.kind = Kind::CssId;
        else if (before.isNull() || before.isSpace() || QStringView(u",>+~{}(").contains(before))
            ctx.kind = Kind::CssElement;
        break;
    case P::Property:
        // The quotes are for style attributes, where the first property follows the opening quote
        // directly.
        if (before.isNull() || before.isSpace() || before == QLatin1Char('{') || before == QLatin1Char(';')
            || before == QLatin1Char('"') || before == QLatin1Char('\''))
            ctx.kind = Kind::CssProperty;
        break;
    case P::Value: {
        if (before == QLatin1Char('#') || (w < caret && line[w].isDigit()))
            return Context{}; // a colour code or a number
        // The property: the name before the last ":" of this line.
        const int colon = int(line.first(w).lastIndexOf(QLatin1Char(':')));
        if (colon < 0)
            return Context{};
        int e = colon;
        while (e > 0 && line[e - 1].isSpace())
            --e;
        int b = e;
        while (b > 0 && isCssNameChar(line[b - 1]))
            --b;
        if (b == e)
            return Context{};
        // Lower case, so that a property typed as "COLOR" is looked up under the same name as
        // "color".
        ctx.attribute = line.mid(b, e - b).toString().toLower();
        ctx.kind = Kind::CssValue;
        break;
    }
    }
    // start and prefix were filled in before the kind was known; a fresh Context keeps them from
    // reaching the caller without a kind.
    if (ctx.kind == Kind::None)
        return Context{};
    return ctx;
}

QVector<Item> cssItems(const Context &ctx, const Sources &src)
{
    QVector<Item> out;
    switch (ctx.kind) {
    case Kind::CssProperty:
        // Properties not marked as offered stay out of the list, though their values can still be
        // looked up. The inserted text ends in ": ", which puts the caret where the value goes,
        // and opensValues asks for the values next.
        for (const Css::PropertySpec &p : Css::properties())
            if (p.offered)
                out.append(Item{p.name, QString(), p.name + QLatin1String(": "), -1, true});
        break;
    case Kind::CssValue:
        // A property the table doesn't know gives an empty list.
        if (const Css::PropertySpec *p = Css::property(ctx.attribute))
            out = plain(p->values);
        break;
    case Kind::CssAtRule:
        out = plain(Css::atRules());
        break;
    case Kind::CssPseudoClass:
        out = plain(Css::pseudoClasses());
        break;
    case Kind::CssPseudoElement:
        out = plain(Css::pseudoElements());
        break;
    case Kind::CssClass:
        out = plain(src.classes);
        break;
    case Kind::CssId:
        out = plain(src.ids);
        break;
    case Kind::CssElement:
        out = plain(Html5::elementNames());
        break;
    default:
        break;
    }
    return out;
}

QStringList classesDefinedIn(QStringView text, FileType::Type type)
{
    const Lexers::Lexer lexer = Lexers::forType(type);
    if (!lexer.lexLine)
        return {};
    QStringList out;
    // The state runs from line to line, so that a comment or rule spanning several lines is read
    // properly; the lines must be lexed in order from the start of the text.
    HtmlLexer::State state = HtmlLexer::Start;
    QVector<HtmlLexer::Span> spans;
    for (const QStringView line : text.split(QLatin1Char('\n'))) {
        // Span offsets are read against the current line, so spans of the line before must not
        // remain.
        spans.clear();
        state = lexer.lexLine(line, state, spans);
        for (const HtmlLexer::Span &s : std::as_const(spans)) {
            if (s.kind != HtmlLexer::Kind::Tag || s.lang != HtmlLexer::Lang::Css)
                continue;
            // A selector: each ".name" in it.
            const QStringView sel = line.mid(s.start, s.length);
            // In ".nav.open" the inner loop stops at 4 and takes "nav"; i is then set to 3, so
            // that the loop's own step lands on the second dot. A name can't begin with a digit,
            // which rules out things like ".5".
            for (int i = 0; i < sel.size(); ++i) {
                if (sel[i] != QLatin1Char('.'))
                    continue;
                int j = i + 1;
                while (j < sel.size() && isCssNameChar(sel[j]))
                    ++j;
                if (j > i + 1 && !sel[i + 1].isDigit())
                    out.append(sel.mid(i + 1, j - i - 1).toString());
                i = j - 1;
            }
        }
    }
    out.removeDuplicates();
    return out;
}

void namesUsedIn(QStringView page, QStringList *classes, QStringList *ids)
{
    // The white space in front keeps "data-id" from counting as "id". Groups 2 to 4 are the
    // double-quoted, single-quoted and bare forms of the value.
    static const QRegularExpression attr(
        QStringLiteral("\\s(class|id)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[a-zA-Z][^>]*>"));
    // Attributes are looked for only inside tags, so class="x" in running text isn't counted. End
    // tags don't match, since a letter must follow "<".
    auto tags = tag.globalMatch(page);
    while (tags.hasNext()) {
        const QRegularExpressionMatch t = tags.next();
        auto attrs = attr.globalMatch(t.capturedView());
        while (attrs.hasNext()) {
            const QRegularExpressionMatch a = attrs.next();
            // Just one of the three forms can match and the others are empty, so joining them
            // gives the value.
            const QString value = a.captured(2) + a.captured(3) + a.captured(4);
            // An id is a single name, taken whole; a class value is a list, so "nav open" gives
            // two names. Either pointer may be null when the caller doesn't want that list.
            if (a.captured(1).compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) {
                if (ids && !value.trimmed().isEmpty())
                    ids->append(value.trimmed());
            } else if (classes) {
                *classes += value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            }
        }
    }
    // Names are added to what the lists already hold, and duplicates are removed from the whole
    // list, the first of each staying in place.
    if (classes)
        classes->removeDuplicates();
    if (ids)
        ids->removeDuplicates();
}

QStringList linkedStyleSheets(QStringView page)
{
    static const QRegularExpression link(QStringLiteral("<link\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rel(QStringLiteral("\\srel\\s*=\\s*[\"']?[^\"'>]*\\bstylesheet\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(QStringLiteral("\\shref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    auto it = link.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // rel and href are matched separately because they may stand in either order. "stylesheet"
        // only has to be one word of rel, so "alternate stylesheet" counts too.
        if (!rel.match(m.capturedView()).hasMatch())
            continue;
        const QRegularExpressionMatch h = href.match(m.capturedView());
        // A link without href is skipped. Addresses come in page order, and one linked twice is
        // listed twice.
        if (h.hasMatch())
            out << h.captured(1) + h.captured(2) + h.captured(3);
    }
    return out;
}

} // namespace Completion
