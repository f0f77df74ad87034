/*
 * Lays out the expanded tree as markup and finds the place for the caret. The free function write
 * makes one Writer per call and runs it over the top nodes; node then recurses through the
 * children, and shouldFormat decides for each item whether it starts a new line. Text is only ever
 * appended to out, in document order, so the caret is an offset into out and the first empty place
 * reached wins.
 */
#include "core/assist/AbbreviationParts.h"

#include "core/html5/Html5.h"

namespace Abbreviation::Parts {
namespace {

class Writer
{
public:
    explicit Writer(const Options &o) : m_o(o) {}

    QString out;
    int caret = -1;

    void write(const QVector<Out> &nodes, int depth, const Out *parent)
    {
        for (int i = 0; i < nodes.size(); ++i)
            node(nodes, i, depth, parent);
    }

    // Decides from the siblings and the content alone, without writing, so node can ask ahead for
    // a child and get the same answer when it writes that child. The very first item has no line
    // break before it, since it starts where the abbreviation stood.
    bool shouldFormat(const QVector<Out> &items, int index, const Out *parent) const
    {
        const Out &n = items[index];
        if (index == 0 && !parent)
            return false;
        if (n.name.isEmpty()) {
            const bool textNeighbour = (index > 0 && items[index - 1].name.isEmpty())
                                       || (index + 1 < items.size() && items[index + 1].name.isEmpty());
            if (textNeighbour || n.text.contains(QLatin1Char('\n')))
                return true;
        }
        if (isInline(n)) {
            // Inline items share a line until a block element comes into play: the first breaks if
            // any sibling is a block, a later one only if the item just before it is.
            if (index == 0) {
                for (const Out &o : items)
                    if (!isInline(o))
                        return true;
            } else if (!isInline(items[index - 1])) {
                return true;
            }
            // An inline element whose content breaks onto new lines goes on a line of its own as
            // well.
            for (int i = 0; i < n.children.size(); ++i)
                if (shouldFormat(n.children, i, &n))
                    return true;
            return false;
        }
        return true;
    }

private:
    static bool isInline(const Out &o) { return o.name.isEmpty() || isInlineName(o.name); }

    void newline(int depth)
    {
        out += QLatin1Char('\n') + m_o.baseIndent;
        for (int i = 0; i < depth; ++i)
            out += m_o.indentUnit;
    }

    void mark()
    {
        // Later empty places are ignored. For a[href] the caret is 9, the length of what is
        // written up to the opening quote, and the empty content after it no longer counts.
        if (caret < 0)
            caret = int(out.size());
    }

    // Text as written, the caret mark taken out.
    void text(const QString &t, int depth)
    {
        QStringList lines = t.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                newline(depth);
            const int field = int(lines[i].indexOf(kField));
            if (field >= 0) {
                out += lines[i].left(field);
                mark();
                out += lines[i].mid(field + 1);
            } else {
                out += lines[i];
            }
        }
    }

    QString cased(const QString &name) const { return m_o.uppercase ? name.toUpper() : name.toLower(); }

    void node(const QVector<Out> &items, int index, int depth, const Out *parent)
    {
        const Out &n = items[index];
        const bool format = shouldFormat(items, index, parent);
        if (format)
            newline(depth);
        if (n.name.isEmpty()) {
            text(n.text, depth);
            // A snippet holds nothing either: what was meant to go in follows it.
            for (int i = 0; i < n.children.size(); ++i)
                node(n.children, i, depth, parent);
            return;
        }
        // Names that are not in the document's case stay as written when they are not HTML's (custom elements).
        const QString name = m_o.xml                         ? n.name
                             : Html5::isKnownElement(n.name) ? cased(n.name)
                                                             : (m_o.uppercase ? n.name.toUpper() : n.name);
        out += QLatin1Char('<') + name;
        for (const Attr &a : n.attrs) {
            out += QLatin1Char(' ') + (m_o.xml ? a.name : cased(a.name));
            // HTML allows a bare attribute name, but XML requires a value, so there the quotes are
            // always written. A bare name skips mark() as well: it has no place to type in.
            if (!m_o.xml && (a.boolean || (a.value.isEmpty() && Html5::isBooleanAttribute(n.name, a.name))))
                continue;
            out += QLatin1String("=\"");
            if (a.value.isEmpty())
                mark();
            // A quote typed in a value must not end it early.
            text(QString(a.value).replace(QLatin1Char('"'), QLatin1String("&quot;")), depth);
            out += QLatin1Char('"');
        }
        out += QLatin1Char('>');
        if (!m_o.xml && Html5::isVoid(n.name)) {
            // An element that holds nothing: what was meant to go in follows it, rather than vanish.
            if (n.hasText)
                text(n.text, depth);
            for (int i = 0; i < n.children.size(); ++i)
                node(n.children, i, depth, parent);
            return;
        }
        // The children of html stay at its own depth, so head and body are not indented.
        const int inner = n.name.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0 ? depth : depth + 1;
        bool innerFormat = false;
        if (n.hasText) {
            if (n.text.contains(QLatin1Char('\n'))) {
                newline(inner);
                text(n.text, inner);
                innerFormat = true;
            } else {
                text(n.text, inner);
            }
        }
        for (int i = 0; i < n.children.size(); ++i) {
            // One child on a new line is enough to send the end tag to a line of its own.
            innerFormat = innerFormat || shouldFormat(n.children, i, &n);
            node(n.children, i, inner, &n);
        }
        if (!n.hasText && n.children.isEmpty()) {
            // An empty body opens up into three lines, with the caret on the indented one in the
            // middle.
            if (n.name.compare(QLatin1String("body"), Qt::CaseInsensitive) == 0) {
                newline(inner);
                mark();
                innerFormat = true;
            } else {
                mark();
            }
        }
        if (innerFormat)
            newline(depth);
        out += QLatin1String("</") + name + QLatin1Char('>');
    }

    // Held by reference: the options must outlive the Writer, which they do because it lives only
    // within write().
    const Options &m_o;
};

} // namespace

QString write(const QVector<Out> &nodes, const Options &options, int *caret)
{
    Writer w(options);
    w.write(nodes, 0, nullptr);
    *caret = w.caret;
    return w.out;
}

} // namespace Abbreviation::Parts
