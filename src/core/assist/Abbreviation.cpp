/*
 * Turns an abbreviation into markup and finds where one starts in a line of text. The text is
 * parsed into a tree of nodes, the Expander turns that into output elements by making copies,
 * numbering them and filling in snippets and implied names, and write() makes the markup.
 * Expanding and wrapping share this path and differ only in the text handed in. Any Failure thrown
 * on the way ends in produce() as a message. A snippet with several top elements travels in a
 * holder named "#group", which must be dissolved before writing.
 */
#include "core/assist/Abbreviation.h"

#include "core/assist/AbbreviationParts.h"

#include "core/html5/Html5.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <memory>

namespace Abbreviation {
namespace {

using namespace Parts;

// --- expansion -------------------------------------------------------------------

struct Counter {
    // The copy being made, counted from 0, and how many there are; the total is needed to number
    // backwards.
    int index;
    int count;
};

// Replaces each run of "$" with the number of the innermost copy. Outside any multiplication it
// counts as the first of one, so "$" gives 1.
QString numbered(const QString &s, const QVector<Counter> &counters)
{
    if (!s.contains(QLatin1Char('$')))
        return s;
    // After the "$" signs come an optional "@", "-" for counting down, and a start number. A bare
    // "@" right after them is swallowed too.
    static const QRegularExpression re(QStringLiteral("(\\$+)(?:@(-)?(\\d+)?)?"));
    const Counter c = counters.isEmpty() ? Counter{0, 1} : counters.last();
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        const int start = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
        // With three copies, "$@5" gives 5, 6, 7 and "$@-5" gives 7, 6, 5: for the first copy, 5 +
        // 3 - 1 - 0 = 7.
        const int n = m.captured(2).isEmpty() ? start + c.index : start + c.count - 1 - c.index;
        // The number of "$" signs is a minimum width: "$$" makes 07 of 7, while 123 keeps all its
        // digits.
        out += QString::number(n).rightJustified(m.capturedLength(1), QLatin1Char('0'));
        last = m.capturedEnd();
    }
    return out + s.mid(last);
}

// Good for one abbreviation only, as the element count and linesUsed build up over the whole run.
// The caller sets xml, wrapping and lines before run() and reads linesUsed after it.
class Expander
{
public:
    // Also called for children, groups and snippet bodies. The counters are one shared stack, so
    // inner nodes see the copies around them; chain names the snippets now being expanded,
    // outermost first.
    QVector<Out> run(const QVector<NodePtr> &nodes, const QString &parent, QVector<Counter> &counters,
                     const QStringList &chain = {})
    {
        QVector<Out> out;
        for (const NodePtr &node : nodes)
            expandNode(*node, parent, counters, chain, out);
        return out;
    }

    // Lines to spread over the copies of a "*" without a number, and the text
    // for the deepest last element.
    QStringList lines;
    bool xml = false;
    QString wrapped;
    // Kept apart from lines, which is also empty when the text to wrap is blank.
    bool wrapping = false;
    // Tells produce() that a "*" without a number has claimed the text, which must then not be
    // added a second time.
    bool linesUsed = false;

private:
    // The limit per "*" is not enough, because nested ones multiply: "a*1000>b*1000" would ask for
    // over a million elements. Counting each element as it is made stops that early.
    void count()
    {
        if (++m_nodes > kMaxNodes)
            throw Failure{QStringLiteral("it makes more than %1 elements").arg(kMaxNodes)};
    }

    void expandNode(const Node &node, const QString &parent, QVector<Counter> &counters, const QStringList &chain,
                    QVector<Out> &out)
    {
        int copies = node.repeat;
        // Three lines to wrap make three copies. Blank text still makes one, and so does plain
        // expansion.
        if (node.implicitRepeat) {
            copies = wrapping ? qMax(1, int(lines.size())) : 1;
            linesUsed = linesUsed || wrapping;
        }
        for (int i = 0; i < copies; ++i) {
            // A "$" counts the copies of the nearest multiplied element around it, itself included.
            if (node.multiplied)
                counters.append(Counter{i, copies});
            // A group can add several elements per copy, so the start of this copy's output is
            // remembered.
            const qsizetype before = out.size();
            // A group is no element itself, so its children take their implied names from the
            // parent outside it.
            if (node.group)
                out += run(node.children, parent, counters, chain);
            else
                out.append(element(node, parent, counters, chain));
            // Blank text makes one copy but has no lines, hence the check on the index.
            if (node.implicitRepeat && wrapping && i < lines.size()) {
                for (qsizetype k = before; k < out.size(); ++k)
                    deepestLast(out[k]).text += lines[i];
                if (out.size() > before)
                    deepestLast(out[out.size() - 1]).hasText = true;
            }
            // Gives nodes after this one the number of the enclosing copy again.
            if (node.multiplied)
                counters.removeLast();
        }
    }

    // Follows the last children down and stops above a nameless one, which is text and cannot hold
    // more. For "ul>li{x}+li>b" it ends at b.
    static Out &deepestLast(Out &o)
    {
        Out *at = &o;
        while (!at->children.isEmpty() && !at->children.last().name.isEmpty())
            at = &at->children.last();
        return *at;
    }

    // Builds one element with all its children. The name is settled first, as lorem text, a
    // snippet, a typed name or one the parent implies. The result may also be nameless text or a
    // "#group" holder, so callers must handle both.
    Out element(const Node &node, const QString &parent, QVector<Counter> &counters, const QStringList &chain)
    {
        count();
        Out o;
        QString name = numbered(node.name, counters);
        // Matched after numbering, so "lorem$*3" writes one, two and three words.
        static const QRegularExpression lorem(QStringLiteral("^(?:lorem|lipsum)(\\d*)$"));
        const auto lm = lorem.match(name);
        if (lm.hasMatch()) {
            // "lorem0" still writes a word, and a number too large for an int the most words.
            bool ok = false;
            const int asked = lm.captured(1).toInt(&ok);
            const int words = lm.captured(1).isEmpty() ? 30 : ok ? qBound(1, asked, 10000) : 10000;
            o.text = loremText(words, m_loremSeed);
            o.hasText = true;
            // In a list or a table the text goes in the element that list holds.
            if (xml
                || (node.attrs.isEmpty() && implicitName(parent) != QLatin1String("li")
                    && implicitName(parent) != QLatin1String("tr") && implicitName(parent) != QLatin1String("td")
                    && implicitName(parent) != QLatin1String("option")))
                return o;
            // With the name empty, the snippet lookup is passed over and the parent's implied name
            // is used below.
            name.clear();
        }
        const QString key = name.toLower();
        // Inside a snippet's own body only names with a ":" are snippets again, so
        // "img" in the body of "img:srcset" is the element, its attributes in order.
        const bool resolves = chain.isEmpty() || key.contains(QLatin1Char(':'));
        // A snippet already in the chain is taken as a plain element, so a body that names its own
        // snippet does not recurse forever.
        if (!xml && !name.isEmpty() && resolves && snippets().contains(key) && !chain.contains(key)) {
            // Snippets may nest nine deep; the next one finds nine names in the chain and fails.
            if (chain.size() > 8)
                throw Failure{QStringLiteral("its snippets refer to each other")};
            QVector<Out> body = run(parse(snippets().value(key)), parent, counters, chain + QStringList{key});
            if (body.isEmpty())
                return o;
            // The abbreviation's own attributes, text and children join the snippet's last element.
            mergeInto(body.last(), node, counters, chain);
            if (body.size() == 1)
                return body.first();
            Out holder; // several top nodes: handed on as children of a nameless holder
            holder.name = QStringLiteral("#group");
            holder.children = body;
            return holder;
        }
        // "{text}" alone is text; any other nameless element takes the name its parent implies.
        const bool textOnly =
            name.isEmpty() && !lm.hasMatch() && node.hasText && node.attrs.isEmpty() && node.children.isEmpty();
        // Checked before the name is filled in, since implicitName() would otherwise supply one
        // from HTML.
        if (!textOnly && name.isEmpty() && xml)
            throw Failure{QStringLiteral("an element has no name, and XML implies none")};
        // Text keeps an empty name, which is how other code here tells it from an element.
        if (!textOnly)
            o.name = name.isEmpty() ? implicitName(parent) : name;
        // The name has to be set by now, because the children derive their implied names from it.
        mergeInto(o, node, counters, chain);
        return o;
    }

    // Adds a node's attributes, text and children to an element, either a new one or the last of a
    // snippet's body, whose own content stays in front.
    void mergeInto(Out &o, const Node &node, QVector<Counter> &counters, const QStringList &chain)
    {
        for (const Attr &a : node.attrs) {
            Attr n{a.name, numbered(a.value, counters), a.boolean};
            bool merged = false;
            for (Attr &e : o.attrs) {
                if (e.name.compare(n.name, Qt::CaseInsensitive) == 0) {
                    // Classes add up, so "btn" and "big" become "btn big". Another attribute takes
                    // the new value but keeps its place in the order.
                    e.value = n.name == QLatin1String("class") && !e.value.isEmpty()
                                  ? e.value + QLatin1Char(' ') + n.value
                                  : n.value;
                    e.boolean = n.boolean;
                    merged = true;
                }
            }
            if (!merged)
                o.attrs.append(n);
        }
        if (node.hasText) {
            o.text += numbered(node.text, counters);
            o.hasText = true;
        }
        const QVector<Out> kids = run(node.children, o.name, counters, chain);
        // Holders are dissolved here, so their elements become direct children and "#group" is not
        // written as a tag.
        for (const Out &k : kids) {
            if (k.name == QLatin1String("#group"))
                o.children += k.children;
            else
                o.children.append(k);
        }
    }

    int m_nodes = 0;
    int m_loremSeed = 0;
};

// Does the work of expand() and wrap(). The result starts as failed, and ok is set only after the
// markup has been written and found not blank.
Result produce(QStringView abbreviation, const Options &options, bool wrapping, QStringView text)
{
    Result r;
    const QString abbr = abbreviation.trimmed().toString();
    if (abbr.isEmpty()) {
        r.message = QStringLiteral("Nothing to expand.");
        return r;
    }
    try {
        const QVector<NodePtr> nodes = parse(abbr);
        Expander ex;
        ex.xml = options.xml;
        if (wrapping) {
            ex.wrapping = true;
            // Lines for the copies are trimmed and blank ones left out, so "a", an empty line and
            // "b" make two copies.
            for (const QString &line : text.toString().split(QLatin1Char('\n')))
                if (!line.trimmed().isEmpty())
                    ex.lines.append(line.trimmed());
        }
        QVector<Counter> counters;
        QVector<Out> out = ex.run(nodes, options.context, counters);
        QVector<Out> flat;
        for (const Out &o : out) {
            if (o.name == QLatin1String("#group"))
                flat += o.children;
            else
                flat.append(o);
        }
        if (wrapping && !ex.linesUsed && !flat.isEmpty()) {
            // The whole text goes into the deepest last element, its lines kept.
            Out *at = &flat.last();
            // The same walk as in deepestLast(), which is private to the Expander.
            while (!at->children.isEmpty() && !at->children.last().name.isEmpty())
                at = &at->children.last();
            QStringList lines = text.toString().split(QLatin1Char('\n'));
            // Common indentation comes off; the writer indents the lines anew.
            int common = INT_MAX;
            for (const QString &l : lines)
                if (!l.trimmed().isEmpty()) {
                    // A tab counts as one character like a space. Lines indented by 4 and 2 share
                    // 2, so the first keeps 2.
                    int k = 0;
                    while (k < l.size() && (l[k] == QLatin1Char(' ') || l[k] == QLatin1Char('\t')))
                        ++k;
                    common = qMin(common, k);
                }
            for (QString &l : lines)
                l = l.mid(qMin(common == INT_MAX ? 0 : common, int(l.size())));
            // Blank lines at the end are dropped, so a selection that ends in a line break adds no
            // empty line.
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
                lines.removeLast();
            at->text += lines.join(QLatin1Char('\n'));
            at->hasText = true;
        }
        int caret = -1;
        r.markup = write(flat, options, &caret);
        // Success here replaces what the user typed; blank markup would just erase it.
        if (r.markup.trimmed().isEmpty())
            throw Failure{QStringLiteral("it makes nothing")};
        r.ok = true;
        // Without an empty place to fill in, the caret goes after the markup.
        r.caret = caret < 0 ? int(r.markup.size()) : caret;
    } catch (const Failure &f) {
        r.message = QStringLiteral("Abbreviation not expanded: %1.").arg(f.message);
    }
    return r;
}

} // namespace

Result expand(QStringView abbreviation, const Options &options)
{
    return produce(abbreviation, options, false, {});
}

Result wrap(QStringView abbreviation, QStringView text, const Options &options)
{
    return produce(abbreviation, options, true, text);
}

// Reads backwards from the caret, so a closing bracket or brace opens a nested part and its
// partner ends it. For "<p>ul>li" the first ">" met is an operator, the next ends the p tag, and
// the result is 3.
int startBefore(QStringView before)
{
    int i = int(before.size());
    int brackets = 0;
    int braces = 0;
    QChar quote;
    while (i > 0) {
        const QChar c = before[i - 1];
        // Quotes count only inside brackets. Up to the matching one everything is skipped, so a
        // bracket or space in a quoted value changes nothing.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (braces > 0) {
            if (c == QLatin1Char('}'))
                ++braces;
            else if (c == QLatin1Char('{'))
                --braces;
        } else if (c == QLatin1Char('}')) {
            ++braces;
        } else if (brackets > 0 && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
            quote = c;
        } else if (c == QLatin1Char(']')) {
            ++brackets;
        } else if (c == QLatin1Char('[')) {
            // This bracket was not closed before the caret, so the abbreviation can start no
            // earlier than just after it.
            if (brackets == 0)
                break;
            --brackets;
        } else if (brackets == 0) {
            if (c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('"') || c == QLatin1Char('\''))
                break;
            if (c == QLatin1Char('>')) {
                // The end of a tag written before the abbreviation, not its child operator.
                const int lt = int(before.left(i - 1).lastIndexOf(QLatin1Char('<')));
                const int gt = int(before.left(i - 1).lastIndexOf(QLatin1Char('>')));
                // Here ">" ends a tag only if a "<" before it is still open and something stands
                // between the two.
                if (lt >= 0 && lt > gt && lt + 1 < i - 1) {
                    const QChar next = before[lt + 1];
                    if (next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!'))
                        break;
                }
            }
        }
        --i;
    }
    // The scan stopped right at the caret, as for empty text or after a space.
    if (i >= before.size())
        return -1;
    return i;
}

} // namespace Abbreviation
