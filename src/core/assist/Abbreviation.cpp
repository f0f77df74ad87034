#include "core/assist/Abbreviation.h"

#include "core/html5/Html5.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <memory>

namespace Abbreviation {
namespace {

// Where a snippet puts the caret when it has no empty place of its own.
constexpr QChar kField(0xE000);
// Beyond these an abbreviation is refused rather than left to run away.
constexpr int kMaxNodes = 20000;
constexpr int kMaxDepth = 64;

struct Attr {
    QString name;
    QString value;
    bool boolean = false;
};

struct Node {
    QString name; // empty: implicit, or a text-only node when hasText and nothing else
    QVector<Attr> attrs;
    QString text;
    bool hasText = false;
    bool group = false;
    int repeat = 1;
    bool implicitRepeat = false; // "*" without a number
    QVector<std::shared_ptr<Node>> children;
};
using NodePtr = std::shared_ptr<Node>;

struct Failure {
    QString message;
};

// --- parsing -----------------------------------------------------------------

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char(':') || c == QLatin1Char('!') || c == QLatin1Char('$')
           || c == QLatin1Char('@') || c == QLatin1Char('-') || c == QLatin1Char('_');
}

bool isWordStop(QChar c)
{
    static const QString stops = QStringLiteral(".#[{>+^*()/");
    return stops.contains(c) || c.isSpace();
}

class Parser
{
public:
    explicit Parser(QStringView s) : m_s(s) {}

    QVector<NodePtr> parse()
    {
        QVector<NodePtr> nodes = sequence(0);
        if (m_i < m_s.size())
            fail(m_s[m_i] == QLatin1Char(')') ? QStringLiteral("a \")\" has no \"(\"")
                                              : QStringLiteral("\"%1\" is not understood here").arg(m_s[m_i]));
        return nodes;
    }

private:
    [[noreturn]] void fail(const QString &why) { throw Failure{why}; }
    bool at(char c) const { return m_i < m_s.size() && m_s[m_i] == QLatin1Char(c); }

    QVector<NodePtr> sequence(int depth)
    {
        if (depth > kMaxDepth)
            fail(QStringLiteral("it nests too deeply"));
        QVector<NodePtr> top;
        // parents.last() is the list new nodes go into; owners the nodes that own them.
        QVector<QVector<NodePtr> *> parents{&top};
        NodePtr last;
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
                    if (parents.size() > 1)
                        parents.removeLast();
                }
            } else {
                break;
            }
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
            const int from = m_i;
            while (m_i < m_s.size() && m_s[m_i].isDigit() && m_i - from < 9)
                ++m_i;
            if (m_i == from) {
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

    void element(Node &node)
    {
        const int from = m_i;
        while (m_i < m_s.size() && isNameChar(m_s[m_i]))
            ++m_i;
        node.name = m_s.mid(from, m_i - from).toString();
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
            if (name.endsWith(QLatin1Char('.'))) {
                name.chop(1);
                boolean = true;
            }
            if (name.isEmpty())
                fail(QStringLiteral("an attribute has no name"));
            QString value;
            if (at('=')) {
                ++m_i;
                if (at('"') || at('\'')) {
                    const QChar quote = m_s[m_i++];
                    const int start = m_i;
                    while (m_i < m_s.size() && m_s[m_i] != quote)
                        ++m_i;
                    if (m_i >= m_s.size())
                        fail(QStringLiteral("a quote is not closed"));
                    value = m_s.mid(start, m_i - start).toString();
                    ++m_i;
                } else {
                    const int start = m_i;
                    while (m_i < m_s.size() && !m_s[m_i].isSpace() && !at(']'))
                        ++m_i;
                    value = m_s.mid(start, m_i - start).toString();
                }
            }
            addAttr(node, name, value, boolean);
        }
    }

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

// --- snippets ------------------------------------------------------------------

// Names that stand for other abbreviations.  U+E000 marks where the caret goes.
const QHash<QString, QString> &snippets()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](const char *names, const QString &body) {
            for (const QString &n : QString::fromLatin1(names).split(QLatin1Char('|')))
                t.insert(n, body);
        };
        const QString page = QStringLiteral("html[lang=en]>(head>meta[charset=UTF-8]+meta:vp+title{Document})+body");
        add("!|html:5", QStringLiteral("{<!DOCTYPE html>}+") + page);
        add("!!!", QStringLiteral("{<!DOCTYPE html>}"));
        add("doc", page);
        add("a", QStringLiteral("a[href]"));
        add("a:link", QStringLiteral("a[href='http://\uE000']"));
        add("a:blank", QStringLiteral("a[href='http://\uE000' target=_blank rel='noopener noreferrer']"));
        add("a:mail", QStringLiteral("a[href='mailto:\uE000']"));
        add("a:tel", QStringLiteral("a[href='tel:+\uE000']"));
        add("abbr", QStringLiteral("abbr[title]"));
        add("base", QStringLiteral("base[href]"));
        add("bdo", QStringLiteral("bdo[dir]"));
        add("bdo:r", QStringLiteral("bdo[dir=rtl]"));
        add("bdo:l", QStringLiteral("bdo[dir=ltr]"));
        add("link", QStringLiteral("link[rel=stylesheet href]"));
        add("link:css", QStringLiteral("link[rel=stylesheet href=style.css]"));
        add("link:print", QStringLiteral("link[rel=stylesheet href=print.css media=print]"));
        add("link:favicon", QStringLiteral("link[rel='shortcut icon' type=image/x-icon href=favicon.ico]"));
        add("link:touch", QStringLiteral("link[rel=apple-touch-icon href=favicon.png]"));
        add("link:mf|link:manifest", QStringLiteral("link[rel=manifest href=manifest.json]"));
        add("link:rss", QStringLiteral("link[rel=alternate type=application/rss+xml title=RSS href=rss.xml]"));
        add("link:atom", QStringLiteral("link[rel=alternate type=application/atom+xml title=Atom href=atom.xml]"));
        add("meta:utf", QStringLiteral("meta[http-equiv=Content-Type content='text/html;charset=UTF-8']"));
        add("meta:vp", QStringLiteral("meta[name=viewport content='width=device-width, initial-scale=1.0']"));
        add("meta:compat|meta:edge", QStringLiteral("meta[http-equiv=X-UA-Compatible content='ie=edge']"));
        add("meta:redirect", QStringLiteral("meta[http-equiv=refresh content='0; url=http://example.com']"));
        add("meta:refresh", QStringLiteral("meta[http-equiv=refresh content=5]"));
        add("meta:kw", QStringLiteral("meta[name=keywords content]"));
        add("meta:desc", QStringLiteral("meta[name=description content]"));
        add("script:src", QStringLiteral("script[src]"));
        add("script:module", QStringLiteral("script[type=module src]"));
        add("img", QStringLiteral("img[src alt]"));
        add("img:s|img:srcset", QStringLiteral("img[srcset src alt]"));
        add("img:z|img:sizes", QStringLiteral("img[sizes srcset src alt]"));
        add("src:sc|source:src", QStringLiteral("source[src type]"));
        add("src:s|source:srcset", QStringLiteral("source[srcset]"));
        add("ifr|iframe", QStringLiteral("iframe[src frameborder=0]"));
        add("emb|embed", QStringLiteral("embed[src type]"));
        add("obj|object", QStringLiteral("object[data type]"));
        add("param", QStringLiteral("param[name value]"));
        add("map", QStringLiteral("map[name]"));
        add("area", QStringLiteral("area[shape coords href alt]"));
        add("area:d", QStringLiteral("area[shape=default href alt]"));
        add("area:c", QStringLiteral("area[shape=circle coords href alt]"));
        add("area:r", QStringLiteral("area[shape=rect coords href alt]"));
        add("area:p", QStringLiteral("area[shape=poly coords href alt]"));
        add("form", QStringLiteral("form[action]"));
        add("form:get", QStringLiteral("form[action method=get]"));
        add("form:post", QStringLiteral("form[action method=post]"));
        add("label", QStringLiteral("label[for]"));
        add("input", QStringLiteral("input[type=text]"));
        add("inp|input:t|input:text", QStringLiteral("input[type=text name id]"));
        add("input:h|input:hidden", QStringLiteral("input[type=hidden name]"));
        const char *const typed[] = {"search", "email", "url",    "datetime-local", "date",  "month",   "week",
                                     "time",   "tel",   "number", "color",          "range", "datetime"};
        for (const char *type : typed)
            add(QByteArray("input:").append(type).constData(),
                QStringLiteral("input[type=%1 name id]").arg(QLatin1String(type)));
        add("input:p|input:password", QStringLiteral("input[type=password name id]"));
        add("input:c|input:checkbox", QStringLiteral("input[type=checkbox name id]"));
        add("input:r|input:radio", QStringLiteral("input[type=radio name id]"));
        add("input:f|input:file", QStringLiteral("input[type=file name id]"));
        add("input:s|input:submit", QStringLiteral("input[type=submit value]"));
        add("input:i|input:image", QStringLiteral("input[type=image src alt]"));
        add("input:b|input:btn|input:button", QStringLiteral("input[type=button value]"));
        add("input:reset", QStringLiteral("input[type=reset value]"));
        add("select", QStringLiteral("select[name id]"));
        add("select:d|select:disabled", QStringLiteral("select[name id disabled.]"));
        add("opt|option", QStringLiteral("option[value]"));
        add("tarea|textarea", QStringLiteral("textarea[name id cols=30 rows=10]"));
        add("video", QStringLiteral("video[src]"));
        add("audio", QStringLiteral("audio[src]"));
        add("btn", QStringLiteral("button"));
        add("btn:s|button:s|button:submit", QStringLiteral("button[type=submit]"));
        add("btn:r|button:r|button:reset", QStringLiteral("button[type=reset]"));
        add("btn:d|button:d|button:disabled", QStringLiteral("button[disabled.]"));
        add("fst:d|fset:d|fieldset:d|fieldset:disabled", QStringLiteral("fieldset[disabled.]"));
        add("data", QStringLiteral("data[value]"));
        add("meter", QStringLiteral("meter[value]"));
        add("time", QStringLiteral("time[datetime]"));
        add("c", QStringLiteral("{<!-- \uE000 -->}"));
        const char *const aliases[][2] = {
            {"bq", "blockquote"},  {"fig", "figure"},    {"figc", "figcaption"}, {"pic", "picture"},
            {"cap", "caption"},    {"colg", "colgroup"}, {"fst", "fieldset"},    {"fset", "fieldset"},
            {"optg", "optgroup"},  {"leg", "legend"},    {"sect", "section"},    {"art", "article"},
            {"hdr", "header"},     {"ftr", "footer"},    {"adr", "address"},     {"dlg", "dialog"},
            {"str", "strong"},     {"prog", "progress"}, {"mn", "main"},         {"tem", "template"},
            {"datal", "datalist"}, {"out", "output"},    {"det", "details"},     {"sum", "summary"},
        };
        for (const auto &a : aliases)
            add(a[0], QLatin1String(a[1]));
        return t;
    }();
    return table;
}

// --- expansion -------------------------------------------------------------------

struct Out {
    QString name; // empty: text only
    QVector<Attr> attrs;
    QString text;
    bool hasText = false;
    QVector<Out> children;
};

struct Counter {
    int index;
    int count;
};

QString numbered(const QString &s, const QVector<Counter> &counters)
{
    if (!s.contains(QLatin1Char('$')))
        return s;
    static const QRegularExpression re(QStringLiteral("(\\$+)(?:@(-)?(\\d+)?)?"));
    const Counter c = counters.isEmpty() ? Counter{0, 1} : counters.last();
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        const int start = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
        const int n = m.captured(2).isEmpty() ? start + c.index : start + c.count - 1 - c.index;
        out += QString::number(n).rightJustified(m.capturedLength(1), QLatin1Char('0'));
        last = m.capturedEnd();
    }
    return out + s.mid(last);
}

bool isInlineName(const QString &name)
{
    static const QSet<QString> inl = [] {
        QSet<QString> s;
        for (const char *n :
             {"a",    "abbr",   "acronym", "applet", "b",      "basefont", "bdo", "big",    "br",     "button",
              "cite", "code",   "del",     "dfn",    "em",     "font",     "i",   "iframe", "img",    "input",
              "ins",  "kbd",    "label",   "map",    "object", "q",        "s",   "samp",   "select", "small",
              "span", "strike", "strong",  "sub",    "sup",    "textarea", "tt",  "u",      "var"})
            s.insert(QLatin1String(n));
        return s;
    }();
    return inl.contains(name.toLower());
}

QString implicitName(const QString &parent)
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        const char *const pairs[][2] = {
            {"p", "span"},       {"ul", "li"},         {"ol", "li"},           {"table", "tr"},
            {"tr", "td"},        {"tbody", "tr"},      {"thead", "tr"},        {"tfoot", "tr"},
            {"colgroup", "col"}, {"select", "option"}, {"optgroup", "option"}, {"audio", "source"},
            {"video", "source"}, {"object", "param"},  {"map", "area"},        {"em", "span"}};
        for (const auto &p : pairs)
            m.insert(QLatin1String(p[0]), QLatin1String(p[1]));
        return m;
    }();
    const QString lower = parent.toLower();
    if (map.contains(lower))
        return map.value(lower);
    return isInlineName(lower) ? QStringLiteral("span") : QStringLiteral("div");
}

QString loremText(int words, int &seed)
{
    static const QStringList first =
        QStringLiteral("lorem ipsum dolor sit amet consectetur adipisicing elit").split(QLatin1Char(' '));
    static const QStringList vocabulary =
        QStringLiteral("a ab accusamus accusantium ad adipisci alias aliquam aliquid amet animi aperiam architecto "
                       "asperiores aspernatur assumenda at atque aut autem beatae blanditiis commodi consectetur "
                       "consequatur consequuntur corporis corrupti culpa cum cumque cupiditate debitis delectus "
                       "deleniti deserunt dicta dignissimos distinctio dolor dolore dolorem doloremque dolores "
                       "doloribus dolorum ducimus ea eaque earum eius eligendi enim eos error esse est et eum eveniet "
                       "ex excepturi exercitationem expedita explicabo facere facilis fuga fugiat fugit harum hic id "
                       "illo illum impedit in incidunt inventore ipsa ipsam ipsum iste itaque iure iusto labore "
                       "laboriosam laborum laudantium libero magnam magni maiores maxime minima minus modi molestiae "
                       "mollitia nam natus necessitatibus nemo neque nesciunt nihil nisi nobis non nostrum nulla "
                       "numquam obcaecati odio odit officia officiis omnis optio pariatur perferendis perspiciatis "
                       "placeat porro possimus praesentium provident quae quaerat quam quas quasi qui quia quibusdam "
                       "quidem quis quisquam quo quod quos ratione recusandae reiciendis rem repellat repellendus "
                       "reprehenderit repudiandae rerum saepe sapiente sed sequi similique sint sit soluta sunt "
                       "suscipit tempora tempore temporibus tenetur totam ullam unde ut vel velit veniam veritatis "
                       "vero vitae voluptas voluptate voluptatem voluptates voluptatibus voluptatum")
            .split(QLatin1Char(' '));
    QStringList out;
    const bool classic = seed == 0;
    int sentence = 0;
    for (int i = 0; i < words; ++i) {
        QString w;
        if (classic && i < first.size()) {
            w = first[i];
        } else {
            // A fixed sequence, so the same abbreviation always gives the same text.
            seed = int((unsigned(seed) * 1103515245u + 12345u) & 0x7fffffffu);
            w = vocabulary[(seed >> 8) % vocabulary.size()];
        }
        if (sentence == 0)
            w[0] = w[0].toUpper();
        ++sentence;
        const bool end = i == words - 1 || (classic && i == first.size() - 1)
                         || (!(classic && i < first.size()) && sentence >= 6 + (seed >> 4) % 8);
        if (end) {
            w += QLatin1Char('.');
            sentence = 0;
        }
        out.append(w);
    }
    if (seed == 0)
        seed = 1;
    return out.join(QLatin1Char(' '));
}

class Expander
{
public:
    explicit Expander(const Options &o) : m_options(o) {}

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
    QString wrapped;
    bool wrapping = false;
    bool linesUsed = false;

private:
    void count()
    {
        if (++m_nodes > kMaxNodes)
            throw Failure{QStringLiteral("it makes more than %1 elements").arg(kMaxNodes)};
    }

    void expandNode(const Node &node, const QString &parent, QVector<Counter> &counters, const QStringList &chain,
                    QVector<Out> &out)
    {
        int copies = node.repeat;
        if (node.implicitRepeat) {
            copies = wrapping ? qMax(1, int(lines.size())) : 1;
            linesUsed = linesUsed || wrapping;
        }
        for (int i = 0; i < copies; ++i) {
            counters.append(Counter{i, copies});
            const qsizetype before = out.size();
            if (node.group)
                out += run(node.children, parent, counters, chain);
            else
                out.append(element(node, parent, counters, chain));
            if (node.implicitRepeat && wrapping && i < lines.size()) {
                for (qsizetype k = before; k < out.size(); ++k)
                    deepestLast(out[k]).text += lines[i];
                if (out.size() > before)
                    deepestLast(out[out.size() - 1]).hasText = true;
            }
            counters.removeLast();
        }
    }

    static Out &deepestLast(Out &o)
    {
        Out *at = &o;
        while (!at->children.isEmpty() && !at->children.last().name.isEmpty())
            at = &at->children.last();
        return *at;
    }

    Out element(const Node &node, const QString &parent, QVector<Counter> &counters, const QStringList &chain)
    {
        count();
        Out o;
        QString name = numbered(node.name, counters);
        static const QRegularExpression lorem(QStringLiteral("^(?:lorem|lipsum)(\\d*)$"));
        const auto lm = lorem.match(name);
        if (lm.hasMatch()) {
            const int words = lm.captured(1).isEmpty() ? 30 : qMin(lm.captured(1).toInt(), 10000);
            o.text = loremText(words, m_loremSeed);
            o.hasText = true;
            // In a list or a table the text goes in the element that list holds.
            if (node.attrs.isEmpty() && implicitName(parent) != QLatin1String("li")
                && implicitName(parent) != QLatin1String("tr") && implicitName(parent) != QLatin1String("td")
                && implicitName(parent) != QLatin1String("option"))
                return o;
            name.clear();
        }
        const QString key = name.toLower();
        // Inside a snippet's own body only names with a ":" are snippets again, so
        // "img" in the body of "img:srcset" is the element, its attributes in order.
        const bool resolves = chain.isEmpty() || key.contains(QLatin1Char(':'));
        if (!name.isEmpty() && resolves && snippets().contains(key) && !chain.contains(key)) {
            if (chain.size() > 8)
                throw Failure{QStringLiteral("its snippets refer to each other")};
            Parser p(snippets().value(key));
            QVector<Out> body = run(p.parse(), parent, counters, chain + QStringList{key});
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
        if (!textOnly)
            o.name = name.isEmpty() ? implicitName(parent) : name;
        mergeInto(o, node, counters, chain);
        return o;
    }

    void mergeInto(Out &o, const Node &node, QVector<Counter> &counters, const QStringList &chain)
    {
        for (const Attr &a : node.attrs) {
            Attr n{a.name, numbered(a.value, counters), a.boolean};
            bool merged = false;
            for (Attr &e : o.attrs) {
                if (e.name.compare(n.name, Qt::CaseInsensitive) == 0) {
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
        for (const Out &k : kids) {
            if (k.name == QLatin1String("#group"))
                o.children += k.children;
            else
                o.children.append(k);
        }
    }

    const Options &m_options;
    int m_nodes = 0;
    int m_loremSeed = 0;
};

// --- output --------------------------------------------------------------------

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
            if (index == 0) {
                for (const Out &o : items)
                    if (!isInline(o))
                        return true;
            } else if (!isInline(items[index - 1])) {
                return true;
            }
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
            return;
        }
        // Names that are not in the document's case stay as written when they are not HTML's (custom elements).
        const QString name =
            Html5::isKnownElement(n.name) ? cased(n.name) : (m_o.uppercase ? n.name.toUpper() : n.name);
        out += QLatin1Char('<') + name;
        for (const Attr &a : n.attrs) {
            out += QLatin1Char(' ') + cased(a.name);
            if (a.boolean || (a.value.isEmpty() && Html5::isBooleanAttribute(n.name, a.name)))
                continue;
            out += QLatin1String("=\"");
            if (a.value.isEmpty())
                mark();
            text(a.value, depth);
            out += QLatin1Char('"');
        }
        out += QLatin1Char('>');
        if (Html5::isVoid(n.name))
            return;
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
            innerFormat = innerFormat || shouldFormat(n.children, i, &n);
            node(n.children, i, inner, &n);
        }
        if (!n.hasText && n.children.isEmpty()) {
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

    const Options &m_o;
};

Result produce(QStringView abbreviation, const Options &options, bool wrapping, QStringView text)
{
    Result r;
    const QString abbr = abbreviation.trimmed().toString();
    if (abbr.isEmpty()) {
        r.message = QStringLiteral("Nothing to expand.");
        return r;
    }
    try {
        Parser parser(abbr);
        const QVector<NodePtr> nodes = parser.parse();
        Expander ex(options);
        if (wrapping) {
            ex.wrapping = true;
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
            while (!at->children.isEmpty() && !at->children.last().name.isEmpty())
                at = &at->children.last();
            QStringList lines = text.toString().split(QLatin1Char('\n'));
            // Common indentation comes off; the writer indents the lines anew.
            int common = INT_MAX;
            for (const QString &l : lines)
                if (!l.trimmed().isEmpty()) {
                    int k = 0;
                    while (k < l.size() && (l[k] == QLatin1Char(' ') || l[k] == QLatin1Char('\t')))
                        ++k;
                    common = qMin(common, k);
                }
            for (QString &l : lines)
                l = l.mid(qMin(common == INT_MAX ? 0 : common, int(l.size())));
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
                lines.removeLast();
            at->text += lines.join(QLatin1Char('\n'));
            at->hasText = true;
        }
        Writer w(options);
        w.write(flat, 0, nullptr);
        r.ok = true;
        r.markup = w.out;
        r.caret = w.caret < 0 ? int(w.out.size()) : w.caret;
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

int startBefore(QStringView before)
{
    int i = int(before.size());
    int brackets = 0;
    int braces = 0;
    QChar quote;
    while (i > 0) {
        const QChar c = before[i - 1];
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
                if (lt >= 0 && lt > gt && lt + 1 < i - 1) {
                    const QChar next = before[lt + 1];
                    if (next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!'))
                        break;
                }
            }
        }
        --i;
    }
    if (i >= before.size())
        return -1;
    return i;
}

} // namespace Abbreviation
