/*
 * Parses an abbreviation into a tree of nodes by recursive descent, with one position moving
 * forward through the text. A sequence reads items joined by operators; an item is a group or an
 * element with an optional count, and a group reads a sequence again. Each method starts at the
 * character it handles and leaves the position just after what it used. Errors throw Failure, so
 * no partial tree gets out. Numbering, snippets and implied names are left to the expansion.
 */
#include "core/assist/AbbreviationParts.h"

#include "core/assist/Abbreviation.h"

#include <utility>

namespace Abbreviation::Parts {
namespace {

// The signs "$", "@" and "-" belong to names so that "h$@-3" stays whole until the expansion
// numbers it.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char(':') || c == QLatin1Char('!') || c == QLatin1Char('$')
           || c == QLatin1Char('@') || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// Ends an id or class name. Signs not listed stay in it, so ".item$@3" keeps its numbering.
bool isWordStop(QChar c)
{
    static const QString stops = QStringLiteral(".#[{>+^*()/");
    return stops.contains(c) || c.isSpace();
}

// Works on a view, so the text must outlive the parser, and serves a single parse, as the position
// is not reset.
class Parser
{
public:
    explicit Parser(QStringView s) : m_s(s) {}

    QVector<NodePtr> parse()
    {
        QVector<NodePtr> nodes = sequence(0);
        // A sequence stops at whatever it cannot use. Inside a group that should be its ")", but
        // at the top level anything left over is an error.
        if (m_i < m_s.size())
            fail(m_s[m_i] == QLatin1Char(')') ? QStringLiteral("a \")\" has no \"(\"")
                                              : QStringLiteral("\"%1\" is not understood here").arg(m_s[m_i]));
        return nodes;
    }

private:
    // Being marked as not returning lets braced() end with this call and no return value.
    [[noreturn]] void fail(const QString &why) { throw Failure{why}; }
    // False at the end of the text, so callers need no check of their own.
    bool at(char c) const { return m_i < m_s.size() && m_s[m_i] == QLatin1Char(c); }

    // Reads items until no operator follows. For "a>b^c", a goes into top, ">" makes its children
    // the current list and b goes there, then "^" returns to top for c.
    QVector<NodePtr> sequence(int depth)
    {
        // Here depth counts open "(", each of which is a further recursion, so a long run of them
        // cannot use up the stack.
        if (depth > kMaxDepth)
            fail(QStringLiteral("it nests too deeply"));
        QVector<NodePtr> top;
        // parents.last() is the list new nodes go into; owners the nodes that own them.
        QVector<QVector<NodePtr> *> parents{&top};
        NodePtr last;
        // Each operator leads back here and so demands another item; "a+" fails in element().
        for (;;) {
            NodePtr item = this->item(depth);
            parents.last()->append(item);
            last = item;
            if (at('>')) {
                ++m_i;
                parents.append(&last->children);
            } else if (at('+')) {
                ++m_i;
            } else if (at('^')) {
                while (at('^')) {
                    ++m_i;
                    // Climbing past the top is ignored, so "a>b^^^c" puts c beside a.
                    if (parents.size() > 1)
                        parents.removeLast();
                }
            } else {
                break;
            }
            // A chain of ">" does not recurse here, but the expansion of the finished tree does,
            // once per level.
            if (parents.size() > kMaxDepth)
                fail(QStringLiteral("it nests too deeply"));
        }
        return top;
    }

    NodePtr item(int depth)
    {
        NodePtr node = std::make_shared<Node>();
        if (at('(')) {
            ++m_i;
            node->group = true;
            node->children = sequence(depth + 1);
            if (!at(')'))
                fail(QStringLiteral("a \"(\" is not closed"));
            ++m_i;
        } else {
            element(*node);
        }
        if (at('*')) {
            ++m_i;
            node->multiplied = true;
            const int from = m_i;
            // At most nine digits are read, so the number fits an int; the range checks below then
            // refuse what is too large.
            while (m_i < m_s.size() && m_s[m_i].isDigit() && m_i - from < 9)
                ++m_i;
            if (m_i == from) {
                // How many copies this makes depends on the lines being wrapped, which only the
                // expansion knows.
                node->implicitRepeat = true;
            } else {
                const int n = m_s.mid(from, m_i - from).toInt();
                if (n < 1)
                    fail(QStringLiteral("\"*%1\" makes nothing").arg(n));
                if (n > kMaxRepeat)
                    fail(QStringLiteral("\"*%1\" is more than %2 copies").arg(n).arg(kMaxRepeat));
                node->repeat = n;
            }
        }
        return node;
    }

    // Reads an optional name, then ids, classes, attributes and text in any order and number, so
    // "{x}.b" is as good as ".b{x}".
    void element(Node &node)
    {
        const int from = m_i;
        while (m_i < m_s.size() && isNameChar(m_s[m_i]))
            ++m_i;
        node.name = m_s.mid(from, m_i - from).toString();
        // Records whether anything was read. If not, the text holds no element here, and going on
        // would lose the error.
        bool any = !node.name.isEmpty();
        for (;;) {
            if (at('#') || at('.')) {
                const bool id = at('#');
                const int start = ++m_i;
                while (m_i < m_s.size() && !isWordStop(m_s[m_i]))
                    ++m_i;
                if (m_i == start)
                    fail(id ? QStringLiteral("\"#\" has no name") : QStringLiteral("\".\" has no class name"));
                addAttr(node, id ? QStringLiteral("id") : QStringLiteral("class"),
                        m_s.mid(start, m_i - start).toString());
            } else if (at('[')) {
                ++m_i;
                attributes(node);
            } else if (at('{')) {
                // Several texts are joined: "p{a}{b}" holds "ab".
                node.text += braced();
                node.hasText = true;
            } else if (at('/')) {
                ++m_i; // self-closing: void elements close themselves anyway
            } else {
                break;
            }
            any = true;
        }
        if (!any)
            fail(m_i < m_s.size() ? QStringLiteral("\"%1\" is not understood here").arg(m_s[m_i])
                                  : QStringLiteral("it ends where an element should follow"));
    }

    // Keeps one entry per attribute name: classes are joined with a space, while for others the
    // last value wins, so "#a#b" leaves the id b. Names are compared exactly as typed.
    static void addAttr(Node &node, const QString &name, const QString &value, bool boolean = false)
    {
        if (name == QLatin1String("class")) {
            for (Attr &a : node.attrs)
                if (a.name == name) {
                    a.value = a.value.isEmpty() ? value : a.value + QLatin1Char(' ') + value;
                    return;
                }
        }
        for (Attr &a : node.attrs)
            if (a.name == name) {
                a.value = value;
                a.boolean = boolean;
                return;
            }
        node.attrs.append(Attr{name, value, boolean});
    }

    // Entered just after "[" and left just after "]". Attributes are separated by white space, and
    // one without "=" gets an empty value.
    void attributes(Node &node)
    {
        for (;;) {
            while (m_i < m_s.size() && m_s[m_i].isSpace())
                ++m_i;
            if (m_i >= m_s.size())
                fail(QStringLiteral("a \"[\" is not closed"));
            if (at(']')) {
                ++m_i;
                return;
            }
            const int from = m_i;
            while (m_i < m_s.size() && !m_s[m_i].isSpace() && !at('=') && !at(']') && !at('"') && !at('\''))
                ++m_i;
            QString name = m_s.mid(from, m_i - from).toString();
            bool boolean = false;
            // A dot at the end marks a boolean attribute: "[checked.]" stores checked. A lone dot
            // leaves no name and fails.
            if (name.endsWith(QLatin1Char('.'))) {
                name.chop(1);
                boolean = true;
            }
            if (name.isEmpty())
                fail(QStringLiteral("an attribute has no name"));
            // Such a name would end the tag or split into other attributes where it is written.
            for (const QChar c : std::as_const(name))
                if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"<>/").contains(c))
                    fail(QStringLiteral("\"%1\" is not allowed in an attribute name").arg(c));
            QString value;
            if (at('=')) {
                ++m_i;
                if (at('"') || at('\'')) {
                    const QChar quote = m_s[m_i++];
                    const int start = m_i;
                    // Only the same quote ends the value, so it may hold spaces, "]" and the other
                    // kind of quote; there is no escape sign.
                    while (m_i < m_s.size() && m_s[m_i] != quote)
                        ++m_i;
                    if (m_i >= m_s.size())
                        fail(QStringLiteral("a quote is not closed"));
                    value = m_s.mid(start, m_i - start).toString();
                    ++m_i;
                } else {
                    const int start = m_i;
                    // Without quotes the value ends at white space or "]", and may be empty as in
                    // "[alt=]".
                    while (m_i < m_s.size() && !m_s[m_i].isSpace() && !at(']'))
                        ++m_i;
                    value = m_s.mid(start, m_i - start).toString();
                }
            }
            addAttr(node, name, value, boolean);
        }
    }

    // Returns the text between a "{" and its partner. Inner pairs are counted and kept, so
    // "{a{b}c}" gives "a{b}c".
    QString braced()
    {
        int depth = 0;
        const int from = m_i + 1;
        for (; m_i < m_s.size(); ++m_i) {
            if (at('{'))
                ++depth;
            else if (at('}') && --depth == 0)
                return m_s.mid(from, m_i++ - from).toString();
        }
        fail(QStringLiteral("a \"{\" is not closed"));
    }

    QStringView m_s;
    int m_i = 0;
};

} // namespace

// Throws Failure on bad input, an empty abbreviation included. The nodes hold copies of their
// text, so the view need only last for the call.
QVector<NodePtr> parse(QStringView abbreviation)
{
    Parser p(abbreviation);
    return p.parse();
}

} // namespace Abbreviation::Parts
