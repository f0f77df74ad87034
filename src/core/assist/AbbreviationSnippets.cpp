/*
 * Supplies the fixed knowledge behind the expansion of abbreviations: which short names stand for
 * longer ones, which elements run inline, which child a parent implies, and placeholder prose. The
 * tables and word lists are function-local constants, built on the first call and read-only from
 * then on. implicitName turns to isInlineName when its own table has no entry. The only state
 * carried between calls is the seed that loremText takes by reference, so its caller has to keep
 * it from one call to the next.
 */
#include "core/assist/AbbreviationParts.h"

#include <QSet>
#include <QStringList>

namespace Abbreviation::Parts {

// Names that stand for other abbreviations.  U+E000 marks where the caret goes.
const QHash<QString, QString> &snippets()
{
    // The lambda fills a hash and hands it over as a const static, so the work is done once and
    // callers share one table by reference. Many bodies start with their own key, as "a" gives
    // "a[href]": looking up the element name of such a result finds the same entry again, so
    // repeated lookup does not end by itself.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // Splits the names at "|" so that several spellings share one body: "opt|option" enters
        // both "opt" and "option". Inserting a key that is already there replaces its body, so of
        // two entries with one name the later wins. Names are Latin-1 literals, but bodies are
        // QStrings because U+E000 does not fit in Latin-1.
        const auto add = [&t](const char *names, const QString &body) {
            for (const QString &n : QString::fromLatin1(names).split(QLatin1Char('|')))
                t.insert(n, body);
        };
        // The parentheses close head off with its meta and title, so body becomes the sibling of
        // head inside html; without them it would land beside title. "meta:vp" is itself a key of
        // this table, so the page relies on names inside a body being resolved too, and renaming
        // that key means changing this line.
        const QString page = QStringLiteral("html[lang=en]>(head>meta[charset=UTF-8]+meta:vp+title{Document})+body");
        // The doctype is text in braces, not an element, and the page follows it as a sibling.
        // "doc" below is the same page without it.
        add("!|html:5", QStringLiteral("{<!DOCTYPE html>}+") + page);
        add("!!!", QStringLiteral("{<!DOCTYPE html>}"));
        add("doc", page);
        // An attribute with no value leaves an empty place: the writer puts the caret between the
        // quotes of href="".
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
        // The order of the attributes matters, because the caret goes to the first empty one:
        // srcset here, not src.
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
        // This body has no empty place: input holds nothing and its one attribute has a value.
        // Written alone it leaves the writer's caret at -1.
        add("input", QStringLiteral("input[type=text]"));
        add("inp|input:t|input:text", QStringLiteral("input[type=text name id]"));
        add("input:h|input:hidden", QStringLiteral("input[type=hidden name]"));
        // Types whose only snippet name is the type in full and which share the attributes name
        // and id. Those with a shorter name or other attributes have entries of their own around
        // this loop.
        const char *const typed[] = {"search", "email", "url",    "datetime-local", "date",  "month",   "week",
                                     "time",   "tel",   "number", "color",          "range", "datetime"};
        // "email" enters "input:email" with the body "input[type=email name id]". The QByteArray
        // is a temporary, but it lives to the end of the full expression, so the pointer stays
        // valid while add reads it.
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
        // Plain short forms without attributes. None of the names on the right is a key of this
        // table, so a single lookup ends at the element's name.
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

// Lower-cases the name first, so "SPAN" and "span" give the same answer. A name that is not in the
// set counts as block, custom elements and the empty string included; the writer therefore checks
// for nameless text before it asks here.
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

// Looks for the parent in a table of its own first and falls back on the inline rule. The result
// is in lower case whatever the parent's case; the writer applies the document's case later. An
// empty parent is neither in the table nor inline and gives "div".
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
    // The table has to come before the inline rule because it overrides it both ways. "select" is
    // inline, so the rule alone would give "span" where only "option" makes sense; "p" is not
    // inline, so the rule would give "div", which a paragraph cannot hold.
    if (map.contains(lower))
        return map.value(lower);
    return isInlineName(lower) ? QStringLiteral("span") : QStringLiteral("div");
}

// Builds the text word by word, capitalising the first word of each sentence and ending the last
// with a full stop. Zero or fewer words give an empty string, though a seed of 0 still moves on to
// 1.
QString loremText(int words, int &seed)
{
    static const QStringList first =
        QStringLiteral("lorem ipsum dolor sit amet consectetur adipisicing elit").split(QLatin1Char(' '));
    // The literals are joined into one string, so each but the last ends in a space; without it
    // two words would merge into one. A double space would be just as wrong: it would yield an
    // empty entry, and capitalising reads the first character.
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
    // With seed 0 the first eight words come from the classic list and leave the seed alone; it
    // starts to move at the ninth word.
    const bool classic = seed == 0;
    int sentence = 0;
    for (int i = 0; i < words; ++i) {
        QString w;
        if (classic && i < first.size()) {
            w = first[i];
        } else {
            // A fixed sequence, so the same abbreviation always gives the same text.
            seed = int((unsigned(seed) * 1103515245u + 12345u) & 0x7fffffffu);
            // The lowest bits of such a generator repeat in short cycles, so the index comes from
            // the bits above the first eight. From seed 0 the next seed is 12345, and 12345 >> 8
            // picks entry 48. The mask above keeps the seed from going negative, which would make
            // the index negative too.
            w = vocabulary[(seed >> 8) % vocabulary.size()];
        }
        if (sentence == 0)
            w[0] = w[0].toUpper();
        ++sentence;
        // A sentence ends at the last word, at the end of the classic opening, or once it is long
        // enough. The limit is worked out anew for each word from the current seed: 12345 >> 4 is
        // 771, 771 % 8 is 3, so nine words are needed. It lies between 6 and 13, so no sentence
        // runs past 13 words.
        const bool end = i == words - 1 || (classic && i == first.size() - 1)
                         || (!(classic && i < first.size()) && sentence >= 6 + (seed >> 4) % 8);
        if (end) {
            w += QLatin1Char('.');
            sentence = 0;
        }
        out.append(w);
    }
    // A classic text of up to eight words never moves the seed. Without this step the next call
    // would see 0 again and repeat "Lorem ipsum".
    if (seed == 0)
        seed = 1;
    return out.join(QLatin1Char(' '));
}

} // namespace Abbreviation::Parts
