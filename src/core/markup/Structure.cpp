/*
 * Finds how text nests: elements() by its tags, blocks() by its brackets and CSS declarations,
 * each keeping a stack of what is still open. Spans exclude their end offset and are added as
 * things close, so inner ones come before those around them, not in order of start. Comments go to
 * a list of their own when the caller gives one, and only if they are terminated. outer() searches
 * either result for the next larger span around a selection.
 */
#include "core/markup/Structure.h"

#include "core/html5/Html5.h"
#include "core/syntax/TagTokens.h"

#include <QString>

namespace Structure {

namespace {

struct Open {
    QString name;
    int start;
    int contentStart;
};

bool oneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// The open element that a start tag of `name` closes without its end tag, as
// HTML does: its index in the stack, or -1.
int impliedBy(const QVector<Open> &stack, const QString &name)
{
    // Walks from the innermost open element outwards, and a bound met first stops it. With ul, li,
    // ul open, a new li meets the inner ul and gets -1, so the outer li stays open.
    auto search = [&](std::initializer_list<const char *> targets, std::initializer_list<const char *> bounds) {
        for (int i = int(stack.size()) - 1; i >= 0; --i) {
            if (oneOf(stack[i].name, targets))
                return i;
            if (oneOf(stack[i].name, bounds))
                return -1;
        }
        return -1;
    };
    if (name == QLatin1String("li"))
        return search({"li"}, {"ul", "ol", "menu"});
    if (oneOf(name, {"dt", "dd"}))
        return search({"dt", "dd"}, {"dl"});
    if (oneOf(name, {"td", "th"}))
        return search({"td", "th"}, {"tr", "table"});
    if (name == QLatin1String("tr"))
        return search({"tr"}, {"table"});
    if (oneOf(name, {"tbody", "thead", "tfoot"}))
        return search({"tbody", "thead", "tfoot"}, {"table"});
    if (name == QLatin1String("option"))
        return search({"option"}, {"select", "datalist"});
    // A p is closed only when it is the innermost open element: a div after "<p><b>" closes
    // neither.
    if (!stack.isEmpty() && stack.back().name == QLatin1String("p")
        && oneOf(name, {"address",  "article", "aside",  "blockquote", "details", "div",   "dl",
                        "fieldset", "figure",  "footer", "form",       "h1",      "h2",    "h3",
                        "h4",       "h5",      "h6",     "header",     "hr",      "main",  "menu",
                        "nav",      "ol",      "p",      "pre",        "section", "table", "ul"}))
        return int(stack.size()) - 1;
    return -1;
}

bool isSpace(QChar c)
{
    return c.isSpace();
}

} // namespace

QVector<Element> elements(QStringView text, bool htmlRules, QVector<Span> *comments)
{
    const int n = int(text.size());
    QVector<Element> out;
    QVector<Open> stack;
    // Elements from the top down to index i end: i at its end tag [tagStart, end),
    // those above it where that tag (or the tag implying them) starts, spaces before it left out.
    auto close = [&](int i, int tagStart, int end, bool ended = true) {
        int implied = tagStart;
        for (int k = int(stack.size()) - 1; k >= i; --k) {
            const Open &o = stack[k];
            int contentEnd = tagStart;
            int wholeEnd = end;
            if (k > i || end < 0) {
                // In "<ul><li>a\n</ul>" the li ends at 9, right after the "a", while the ul's
                // content runs to 10, where its end tag starts.
                while (implied > o.contentStart && isSpace(text[implied - 1]))
                    --implied;
                contentEnd = wholeEnd = implied;
            }
            out.append(Element{{o.start, wholeEnd}, {o.contentStart, contentEnd}, ended});
        }
        stack.resize(i);
    };
    TagTokens::Token t;
    int at = 0;
    while (at < n && TagTokens::next(text, at, n, &t)) {
        if (t.kind == TagTokens::Kind::Comment || t.kind == TagTokens::Kind::Declaration) {
            if (comments && t.kind == TagTokens::Kind::Comment && t.end > 0)
                comments->append({t.start, t.end});
            at = t.end < 0 ? n : t.end;
            continue;
        }
        const int gt = TagTokens::tagEnd(text, t.nameEnd, n);
        if (gt < 0) {
            at = t.nameEnd;
            continue;
        }
        QString name = t.name(text).toString();
        if (htmlRules)
            name = name.toLower();
        if (t.kind == TagTokens::Kind::EndTag) {
            // The nearest open element of that name takes the end tag and closes all above it;
            // with none open, the tag is ignored.
            for (int i = int(stack.size()) - 1; i >= 0; --i) {
                if (stack[i].name == name) {
                    close(i, t.start, gt + 1);
                    break;
                }
            }
            at = gt + 1;
            continue;
        }
        // This must come before the void check: an hr is void, yet it closes an open p.
        if (htmlRules)
            if (const int i = impliedBy(stack, name); i >= 0)
                close(i, t.start, -1);
        const bool selfClosing = text[gt - 1] == QLatin1Char('/');
        if (selfClosing || (htmlRules && Html5::isVoid(name))) {
            at = gt + 1;
            continue;
        }
        if (htmlRules && TagTokens::isRawText(name, true)) {
            // Raw text is not split into tags, so a "<b>" inside a script opens nothing. rawEnd is
            // where the end tag starts, and the 2 steps over its "</".
            const int rawEnd = TagTokens::rawTextEnd(text, gt + 1, name);
            const int endGt = rawEnd < 0 ? -1 : TagTokens::tagEnd(text, rawEnd + 2 + int(name.size()), n);
            if (endGt < 0) {
                out.append(Element{{t.start, n}, {gt + 1, n}, false});
                break;
            }
            out.append(Element{{t.start, endGt + 1}, {gt + 1, rawEnd}});
            at = endGt + 1;
            continue;
        }
        stack.append(Open{name, t.start, gt + 1});
        at = gt + 1;
    }
    // Elements still open are closed at the end of the text but marked as not ended, which keeps
    // them from folding.
    if (!stack.isEmpty())
        close(0, n, n, false);
    return out;
}

QVector<Block> blocks(QStringView text, FileType::Type type, QVector<Span> *comments)
{
    const bool css = type == FileType::Type::Css;
    const bool script = type == FileType::Type::JavaScript || type == FileType::Type::Json;
    const int n = int(text.size());
    QVector<Block> out;
    struct Opened {
        QChar close;
        int at;
        int lead;
    };
    QVector<Opened> stack;
    int firstSignificant = -1; // of the statement under way
    // Just past the statement's last character that is neither space nor comment; -1 until there
    // is one.
    int significantEnd = -1;
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            if (comments && end >= 0)
                comments->append({i, end + 2});
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (script && c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('/')) {
            const int end = int(text.indexOf(QLatin1Char('\n'), i));
            i = end < 0 ? n : end;
            continue;
        }
        if (c.isSpace())
            continue;
        if (firstSignificant < 0)
            firstSignificant = i;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || (script && c == QLatin1Char('`'))) {
            int j = i + 1;
            // A line break ends an unterminated quote, so a stray one cannot swallow the blocks on
            // later lines; only backticks span lines. An escape skips two characters and may step
            // past the end, hence the qMin.
            while (j < n && text[j] != c && (c == QLatin1Char('`') || text[j] != QLatin1Char('\n')))
                j += text[j] == QLatin1Char('\\') ? 2 : 1;
            i = qMin(j, n - 1);
            significantEnd = i + 1;
            continue;
        }
        const bool opens = c == QLatin1Char('{') || (script && (c == QLatin1Char('(') || c == QLatin1Char('[')));
        const bool closes = c == QLatin1Char('}') || (script && (c == QLatin1Char(')') || c == QLatin1Char(']')));
        if (opens) {
            const QChar partner = c == QLatin1Char('{')   ? QLatin1Char('}')
                                  : c == QLatin1Char('(') ? QLatin1Char(')')
                                                          : QLatin1Char(']');
            // In "a { color: red }" the rule's whole starts at the selector, 0, and its content at
            // 3, behind the brace. A script block starts at the bracket itself.
            stack.append(Opened{partner, i, css ? firstSignificant : i});
            firstSignificant = significantEnd = -1;
            continue;
        }
        if (closes) {
            // The last declaration may lack its semicolon: "color: red" above gives 4 to 14. In an
            // empty rule or after a semicolon, firstSignificant is the "}" itself and
            // significantEnd is -1, so nothing is added.
            if (css && firstSignificant >= 0 && significantEnd > firstSignificant && !stack.isEmpty())
                out.append(Block{{firstSignificant, significantEnd}, {firstSignificant, significantEnd}});
            // Unclosed brackets above the match are dropped without a block; a closing bracket
            // with no partner leaves the stack alone.
            for (int k = int(stack.size()) - 1; k >= 0; --k) {
                if (stack[k].close == c) {
                    out.append(Block{{stack[k].lead, i + 1}, {stack[k].at + 1, i}});
                    stack.resize(k);
                    break;
                }
            }
            firstSignificant = significantEnd = -1;
            continue;
        }
        if (css && c == QLatin1Char(';')) {
            // Equal whole and content mark a declaration, which Folding relies on to leave it out.
            out.append(Block{{firstSignificant, i + 1}, {firstSignificant, i + 1}});
            firstSignificant = significantEnd = -1;
            continue;
        }
        significantEnd = i + 1;
    }
    return out;
}

std::optional<Span> outer(QStringView text, FileType::Type type, int from, int to)
{
    const Span selection{qMin(from, to), qMax(from, to)};
    std::optional<Span> best;
    auto consider = [&](const Span &s) {
        // Leaving out the selection itself lets repeated calls grow it, from an element's content
        // to its whole and on outwards.
        if (s.contains(selection) && !(s == selection) && (!best || s.size() < best->size()))
            best = s;
    };
    const FileType::Traits &traits = FileType::traits(type);
    if (traits.markup) {
        for (const Element &e : elements(text, traits.htmlAware)) {
            consider(e.content);
            consider(e.whole);
        }
    } else if (type != FileType::Type::PlainText) {
        for (const Block &b : blocks(text, type)) {
            consider(b.content);
            consider(b.whole);
        }
    }
    return best;
}

} // namespace Structure
