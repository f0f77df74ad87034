#include "core/assist/AutoClose.h"
#include "core/assist/BracketClose.h"
#include "core/assist/Completion.h"
#include "core/assist/MarkupContext.h"
#include "core/assist/PairedRename.h"
#include "core/html5/Css.h"
#include "core/html5/Html5.h"
#include "core/syntax/Lexers.h"

#include <QtTest>

// Lets the enum be stored in a QVariant, which the test tables need for a column of this type. The
// macro has to stand at global scope and ahead of the first use.
Q_DECLARE_METATYPE(Completion::Kind)

namespace {

// A page with "|" for the caret, split into text and caret.
struct Marked {
    QString text;
    int caret;
    // The caret is taken from the marked string before the marker is removed, so "<p>|x" gives the
    // text "<p>x" and caret 3. A page must hold a marker, since without one the caret would be -1.
    // Only the first marker is taken out.
    explicit Marked(const QString &marked) : text(marked), caret(int(marked.indexOf(QLatin1Char('|'))))
    {
        text.remove(caret, 1);
    }
};

// An editor as far as closing tags need one: typing goes through AutoClose
// as the editor's keys do, and each edit is an undo step.
class Page : public AutoClose::Surface
{
public:
    explicit Page(const QString &marked)
    {
        const Marked m(marked);
        text = m.text;
        at = m.caret;
    }
    QString text;
    // An offset between characters: 0 is before the first one, and the text's size is behind the
    // last.
    int at = 0;
    QStringList steps; // what each edit inserted

    int caret() const override { return at; }
    // Moving the caret changes no text and so records no step.
    void setCaret(int p) override { at = p; }
    // Gives fewer than n characters near the start instead of reaching before it: with the caret
    // at 2 and n of 5 it returns the first two. The length has to shrink along with the start, or
    // characters behind the caret would be included.
    QString before(int n) const override { return text.mid(qMax(0, at - n), at - qMax(0, at - n)); }
    QString after(int n) const override { return text.mid(at, n); }
    // The caret stays in front of the new text, which is how "<ul>" ends as "<ul>|</ul>". Compare
    // type, which moves the caret past what it inserts.
    void insertAhead(const QString &t) override
    {
        text.insert(at, t);
        steps.append(t);
    }
    // Advances by the inserted text's size, so text of several characters is one step and leaves
    // the caret behind all of it.
    void type(const QString &t) override
    {
        text.insert(at, t);
        at += int(t.size());
        steps.append(t);
    }

    // "\n" is Enter: not a typed character, it inserts a break and keeps what is pending.
    void keys(const QString &typed, AutoClose &close)
    {
        for (const QChar c : typed) {
            // Enter goes round both hooks, so an end tag inserted earlier can still be typed over
            // on a later line.
            if (c == QLatin1Char('\n')) {
                type(QStringLiteral("\n"));
                continue;
            }
            // A true result means the key has been dealt with, for instance by passing over a
            // character already there. Inserting it as well would double it.
            if (close.beforeTyped(c, *this))
                continue;
            type(QString(c));
            // Called once the character is in the text and the caret is behind it, so the text
            // before the caret already ends with the key just typed.
            close.afterTyped(c, *this);
        }
    }
    // The same for brackets, in a document of a type: only where code is written.
    void keys(const QString &typed, BracketClose &close, FileType::Type fileType)
    {
        for (const QChar c : typed) {
            if (close.beforeTyped(c, *this))
                continue;
            type(QString(c));
            // The place is judged from the text up to and including the new character. Only the
            // closing step depends on it; beforeTyped is asked everywhere. After "<p>" in a page,
            // "(" is still typed but gets no partner.
            if (BracketClose::inCode(fileType, QStringView(text).left(at)))
                close.afterTyped(c, *this);
        }
    }
    // Puts the marker back, so one string comparison covers both the text and the caret.
    QString marked() const { return text.left(at) + QLatin1Char('|') + text.mid(at); }
};

} // namespace

class TestTypingAssist : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knowledge()
    {
        // These elements can have no content and so no end tag. The name is passed as the message,
        // because a failure inside the loop would not otherwise show which one it was.
        for (const char *v :
             {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"})
            QVERIFY2(Html5::isVoid(QString::fromLatin1(v)), v);
        for (const char *v : {"div", "p", "script", "template", "li"})
            QVERIFY2(!Html5::isVoid(QString::fromLatin1(v)), v);
        // Names match in any letter case.
        QVERIFY(Html5::isVoid(u"BR"));
        // The HTML standard's table holds this many names, with "amp" and "amp;" counted as two.
        QCOMPARE(Html5::references().size(), 2231);
        QCOMPARE(Html5::referenceCharacters(u"nbsp;"), QString(QChar(0xA0)));
        QCOMPARE(Html5::referenceCharacters(u"amp"), QStringLiteral("&"));
        // One name may stand for more than one character, so the result is a string and not a
        // QChar.
        QCOMPARE(Html5::referenceCharacters(u"fjlig;"), QStringLiteral("fj"));
        QCOMPARE(Html5::referenceCharacters(u"Zopf;"), QString::fromUcs4(U"\U00002124"));
        // An unknown name gives an empty string.
        QVERIFY(Html5::referenceCharacters(u"nosuch;").isEmpty());
        const auto type = Html5::attribute(u"input", u"type");
        // Has to hold before the lines below read through the result.
        QVERIFY(type);
        for (const char *t : {"text", "checkbox", "radio", "email", "password", "submit", "hidden", "date", "color",
                              "file", "number", "range", "search", "tel", "url"})
            QVERIFY2(type->values.contains(QLatin1String(t)), t);
        // Decides what completion writes: a boolean attribute is entered bare, any other with
        // quotes for its value.
        QVERIFY(Html5::isBooleanAttribute(u"input", u"disabled"));
        QVERIFY(!Html5::isBooleanAttribute(u"input", u"value"));
        QVERIFY(Html5::attribute(u"div", u"aria-label"));
        QVERIFY(Html5::attribute(u"div", u"role")->values.contains(QStringLiteral("navigation")));
        // Compared as a whole list, so the order counts here, while the checks around it ask only
        // whether a value is included.
        QCOMPARE(Html5::attribute(u"a", u"target")->values, (QStringList{"_self", "_blank", "_parent", "_top"}));
        QVERIFY(Html5::attribute(u"link", u"rel")->values.contains(QStringLiteral("stylesheet")));
        QVERIFY(Html5::attribute(u"img", u"loading")->values.contains(QStringLiteral("lazy")));
        QVERIFY(Html5::attribute(u"form", u"method")->values.contains(QStringLiteral("post")));
        // Only what the standard allows today is offered.
        QVERIFY(!type->values.contains(QStringLiteral("datetime")));
        QVERIFY(type->values.contains(QStringLiteral("datetime-local")));
        QCOMPARE(Html5::attribute(u"input", u"inputmode")->values,
                 (QStringList{"none", "text", "decimal", "numeric", "tel", "search", "email", "url"}));
        QVERIFY(!Html5::elementNames().contains(QStringLiteral("param")));
        QVERIFY(Html5::isVoid(u"param")); // old pages still hold it
        // Obsolete attributes are looked up with the element they were used on, and each must give
        // nothing. The names are UTF-16 literals so that they can be viewed as QStringView without
        // conversion.
        const std::pair<const char16_t *, const char16_t *> dropped[] = {{u"body", u"bgcolor"},
                                                                         {u"table", u"align"},
                                                                         {u"td", u"axis"},
                                                                         {u"img", u"intrinsicsize"},
                                                                         {u"div", u"contextmenu"}};
        for (const auto &[element, attribute] : dropped)
            QVERIFY2(!Html5::attribute(QStringView(element), QStringView(attribute)),
                     qPrintable(QString::fromUtf16(attribute)));
        QVERIFY(Html5::attribute(u"th", u"abbr"));
    }

    void contexts_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<Completion::Kind>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("first"); // the first entries' labels after filtering
        using K = Completion::Kind;
        // With nothing typed after "<", every element fits, and the list begins in alphabetical
        // order.
        QTest::newRow("after <") << QStringLiteral("<p>x <|") << K::ElementName << QString()
                                 << QStringList{"a", "abbr", "address"};
        QTest::newRow("element prefix") << QStringLiteral("<inp|") << K::ElementName << QStringLiteral("inp")
                                        << QStringList{"input"};
        // The innermost open element leads, since it is the one an end tag would close; the other
        // names follow from "a" on.
        QTest::newRow("end tag") << QStringLiteral("<div><p>x</|") << K::EndTagName << QString()
                                 << QStringList{"p", "a"};
        QTest::newRow("attribute") << QStringLiteral("<input ty|") << K::AttributeName << QStringLiteral("ty")
                                   << QStringList{"type"};
        QTest::newRow("after space") << QStringLiteral("<a |") << K::AttributeName << QString()
                                     << QStringList{"download", "href", "hreflang"};
        // "href" fits the prefix "hr" too, but it is already in the tag and is not offered a
        // second time.
        QTest::newRow("written ones left out") << QStringLiteral("<a href=\"x\" download hr|") << K::AttributeName
                                               << QStringLiteral("hr") << QStringList{"hreflang"};
        // Values keep an order of their own and are not sorted: "hidden" and "text" come before
        // "search".
        QTest::newRow("value") << QStringLiteral("<input type=\"|") << K::AttributeValue << QString()
                               << QStringList{"hidden", "text", "search"};
        QTest::newRow("value prefix") << QStringLiteral("<input type=\"chec|") << K::AttributeValue
                                      << QStringLiteral("chec") << QStringList{"checkbox"};
        QTest::newRow("single quotes") << QStringLiteral("<a target='_b|") << K::AttributeValue << QStringLiteral("_b")
                                       << QStringList{"_blank"};
        // In an attribute that takes several words only the word at the caret is the prefix, so
        // "stylesheet" before the blank plays no part.
        QTest::newRow("word list") << QStringLiteral("<link rel=\"stylesheet pre|") << K::AttributeValue
                                   << QStringLiteral("pre") << QStringList{"preconnect", "prefetch", "preload"};
        // Both ids and names of a elements are offered. The labels show "#", but the one already
        // typed is not part of the prefix, which is empty here.
        QTest::newRow("target") << QStringLiteral("<h2 id=\"top2\"></h2><a name='x'><a href=\"#|") << K::Target
                                << QString() << QStringList{"#top2", "#x"};
        // The prefix leaves out the "&" that the label shows, so the context starts right behind
        // it.
        QTest::newRow("reference") << QStringLiteral("caf&eacu|") << K::Reference << QStringLiteral("eacu")
                                   << QStringList{"&eacute;"};
        QTest::newRow("reference in a value")
            << QStringLiteral("<img alt=\"&nbs|") << K::Reference << QStringLiteral("nbs") << QStringList{"&nbsp;"};
        QTest::newRow("substring after prefix")
            << QStringLiteral("<tabl|") << K::ElementName << QStringLiteral("tabl") << QStringList{"table"};
        QTest::newRow("text") << QStringLiteral("<p>hello wor|") << K::None << QString() << QStringList{};
        QTest::newRow("comment") << QStringLiteral("<!-- <|") << K::None << QString() << QStringList{};
        // Script text is not markup, so "<" there is an operator and opens no tag.
        QTest::newRow("script") << QStringLiteral("<script>if (a <|") << K::None << QString() << QStringList{};
        QTest::newRow("after a script") << QStringLiteral("<script>x</script><|") << K::ElementName << QString()
                                        << QStringList{"a"};
        QTest::newRow("closed tag") << QStringLiteral("<a href=\"x\">|") << K::None << QString() << QStringList{};
        // Markup typed inside a quoted value is the value's text.
        QTest::newRow("< in a value") << QStringLiteral("<a title=\"x <|") << K::None << QString() << QStringList{};
        QTest::newRow("</ in a single-quoted value")
            << QStringLiteral("<div><a title='x</|") << K::None << QString() << QStringList{};
        QTest::newRow("tag inside a value")
            << QStringLiteral("<a title=\"x<b |") << K::None << QString() << QStringList{};
        // Once the quote and the tag are closed, "<" starts an element again, unlike in the rows
        // just above.
        QTest::newRow("< after a closed value")
            << QStringLiteral("<a title=\"x\"><|") << K::ElementName << QString() << QStringList{QStringLiteral("a")};
    }
    void contexts()
    {
        QFETCH(QString, page);
        QFETCH(Completion::Kind, kind);
        QFETCH(QString, prefix);
        QFETCH(QStringList, first);
        const Marked m(page);
        const Completion::Context ctx = Completion::contextAt(m.text, m.caret);
        QCOMPARE(ctx.kind, kind);
        // Without a context, prefix and start have no meaning and are not compared.
        if (kind == Completion::Kind::None)
            return;
        QCOMPARE(ctx.prefix, prefix);
        // Start is where the typed part begins: for "<inp|" the caret is 4 and the prefix has
        // three letters, so start is 1, right behind the "<".
        QCOMPARE(ctx.start, m.caret - int(prefix.size()));
        Completion::Sources sources;
        // The open element and the page's targets are gathered by the caller and handed in,
        // because items sees only the context and these sources.
        sources.innermostOpen = MarkupContext::innermostOpen(m.text, m.caret);
        sources.targets = Completion::targetsIn(m.text);
        const auto shown = Completion::filter(Completion::items(ctx, sources), ctx.prefix);
        QStringList labels;
        // Only as many labels are compared as the row names, so a row need not list every entry.
        // If fewer are shown, the lists differ in length and the comparison fails.
        for (int i = 0; i < qMin(first.size(), shown.size()); ++i)
            labels.append(shown[i].label);
        QCOMPARE(labels, first);
    }

    void whatAnEntryInserts()
    {
        const Marked m(QStringLiteral("<input |"));
        const auto ctx = Completion::contextAt(m.text, m.caret);
        Completion::Sources upper;
        upper.uppercase = true;
        // An entry that is not found comes back as a blank item, so the comparison after it fails
        // on an empty string.
        const auto find = [](const QVector<Completion::Item> &items, const QString &label) {
            for (const auto &i : items)
                if (i.label == label)
                    return i;
            return Completion::Item{};
        };
        const auto type = find(Completion::items(ctx, {}), QStringLiteral("type"));
        QCOMPARE(type.insert, QStringLiteral("type=\"\""));
        // Counted inside the inserted text: type= takes five characters and the opening quote one,
        // so 6 lies between the two quotes.
        QCOMPARE(type.caretInInsert, 6);
        // Tells that a list of values may follow at once, as the caret now stands inside the empty
        // value.
        QVERIFY(type.opensValues);
        const auto checked = find(Completion::items(ctx, {}), QStringLiteral("checked"));
        QCOMPARE(checked.insert, QStringLiteral("checked")); // boolean: bare
        // Here -1 means that the entry names no place inside its own text.
        QCOMPARE(checked.caretInInsert, -1);
        // The setting changes the letters of the name in both the label and the insert; the quotes
        // after it are the same.
        QCOMPARE(find(Completion::items(ctx, upper), QStringLiteral("TYPE")).insert, QStringLiteral("TYPE=\"\""));
        const auto refs = Completion::filter(Completion::items(Completion::contextAt(u"&nbs", 4), {}), u"nbs"_qs);
        // The "&" is already in the page before the context's start, so only the rest is inserted,
        // with the semicolon the user has not typed.
        QCOMPARE(refs.first().insert, QStringLiteral("nbsp;"));
        QCOMPARE(refs.first().detail, QString(QChar(0xA0)));
    }

    // CSS wherever it is written; "|" is the caret, on the text's last line.
    void cssContexts_data()
    {
        // The file type travels as an int and is cast back in the test, so that it needs no
        // metatype declaration of its own.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Completion::Kind>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("property");
        using K = Completion::Kind;
        const int css = int(FileType::Type::Css);
        const int html = int(FileType::Type::Html);
        const int php = int(FileType::Type::Php);
        const int js = int(FileType::Type::JavaScript);
        QTest::newRow("property") << css << "p { dis|" << K::CssProperty << "dis"
                                  << "";
        // The brace is two lines above the caret, so the row passes only if the lexer's state is
        // carried from line to line.
        QTest::newRow("property on a later line") << css << "p {\n  margin: 0;\n  pa|" << K::CssProperty << "pa"
                                                  << "";
        QTest::newRow("value") << css << "p { display: inl|" << K::CssValue << "inl"
                               << "display";
        QTest::newRow("second value") << css << "p { border: 1px so|" << K::CssValue << "so"
                                      << "border";
        // After a property's colon "#" begins a colour and nothing is offered, while in a
        // selector, as in the "id" row below, it begins an id.
        QTest::newRow("colour code") << css << "p { color: #ff|" << K::None << ""
                                     << "";
        // Letters directly behind digits are a unit, not the start of a value word.
        QTest::newRow("number") << css << "p { width: 10p|" << K::None << ""
                                << "";
        // One colon after a selector asks for a pseudo-class and two for a pseudo-element; the
        // colons are not part of the prefix.
        QTest::newRow("pseudo-class") << css << "a:ho|" << K::CssPseudoClass << "ho"
                                      << "";
        QTest::newRow("pseudo-element") << css << "p::be|" << K::CssPseudoElement << "be"
                                        << "";
        QTest::newRow("class") << css << "ul .na|" << K::CssClass << "na"
                               << "";
        QTest::newRow("id") << css << "#ma|" << K::CssId << "ma"
                            << "";
        QTest::newRow("at-rule") << css << "@me|" << K::CssAtRule << "me"
                                 << "";
        QTest::newRow("element") << css << "ul > li|" << K::CssElement << "li"
                                 << "";
        // The block of @media holds rules, not declarations, so only the second brace makes the
        // place one for properties.
        QTest::newRow("rule inside @media") << css << "@media print {\n  .x { fo|" << K::CssProperty << "fo"
                                            << "";
        QTest::newRow("comment") << css << "/* p { dis|" << K::None << ""
                                 << "";
        QTest::newRow("style text") << html << "<style>\np { dis|" << K::CssProperty << "dis"
                                    << "";
        QTest::newRow("style attribute") << html << "<p style=\"col|" << K::CssProperty << "col"
                                         << "";
        // The attribute may hold several declarations, and the property is the one nearest the
        // caret: "color", not "a".
        QTest::newRow("style attribute value") << html << "<p style='a: b; color: re|" << K::CssValue << "re"
                                               << "color";
        // The text is inside a tag, but only a style attribute holds CSS, so this place is left to
        // the markup contexts.
        QTest::newRow("class attribute is markup") << html << "<p class=\"a|" << K::None << ""
                                                   << "";
        QTest::newRow("after the style element") << html << "<style>p{}</style><p>dis|" << K::None << ""
                                                 << "";
        // Within the PHP block the style tag is only part of a string, so it opens no CSS.
        QTest::newRow("php string") << php << "<?php $a = '<style>p{dis|" << K::None << ""
                                    << "";
        QTest::newRow("script") << js << "x.dis|" << K::None << ""
                                << "";
    }
    void cssContexts()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(Completion::Kind, kind);
        QFETCH(QString, prefix);
        QFETCH(QString, property);
        const int caret = int(text.indexOf(QLatin1Char('|')));
        text.remove(caret, 1);
        // Without a line break lastIndexOf gives -1, so the caret's line starts at 0.
        const int lineStart = int(text.lastIndexOf(QLatin1Char('\n'))) + 1;
        const Lexers::Lexer lexer = Lexers::forType(FileType::Type(type));
        HtmlLexer::State state = HtmlLexer::Start;
        // Each line before the caret's is run through the lexer to learn the state in which the
        // caret's own line begins. The stretch ends with its line break, so split gives one empty
        // piece more at the end, and that goes through too.
        for (const QStringView line : QStringView(text).first(lineStart).split(QLatin1Char('\n')))
            if (lexer.stateAfter)
                state = lexer.stateAfter(line, state);
        const QStringView line = QStringView(text).mid(lineStart);
        CodeLexers::CssPlace place;
        Completion::Context ctx;
        // The place is used only when the call returns true. Otherwise the context keeps its
        // default kind, which the rows expecting None compare with.
        if (Completion::cssPlaceAt(FileType::Type(type), state, line, caret - lineStart, &place))
            ctx = Completion::cssContextAt(line, caret - lineStart, place);
        QCOMPARE(ctx.kind, kind);
        if (kind != Completion::Kind::None) {
            QCOMPARE(ctx.prefix, prefix);
            // Positions count from the start of the line here, not from the start of the text as
            // in contexts(). In "p {\n  margin: 0;\n  pa|" the line starts at 17 and the caret is
            // at 21, so start is 21 - 17 - 2 = 2.
            QCOMPARE(ctx.start, caret - lineStart - int(prefix.size()));
            QCOMPARE(ctx.attribute, property);
        }
    }

    void cssEntries()
    {
        using K = Completion::Kind;
        // The contexts are built by hand, since items needs only the kind and, for values, the
        // property's name in attribute.
        Completion::Context property;
        property.kind = K::CssProperty;
        const auto props = Completion::filter(Completion::items(property, {}), QStringLiteral("dis"));
        QVERIFY(!props.isEmpty());
        // The colon and the blank come with the name, so the caret lands where the value goes, and
        // opensValues lets its list follow.
        QCOMPARE(props.first().insert, QStringLiteral("display: "));
        QVERIFY(props.first().opensValues);
        // Vendors' and obsolete properties are known to the check but not offered.
        QVERIFY(Css::isKnownProperty(u"-webkit-box-flex") && Css::isKnownProperty(u"--gap"));
        QVERIFY(!Css::isKnownProperty(u"colour") && !Css::isKnownProperty(u"-x"));
        // The leading hyphen marks both vendor and custom names, so one test on the label rules
        // out the two groups.
        for (const auto &item : Completion::items(property, {}))
            QVERIFY2(!item.label.startsWith(QLatin1Char('-')), qPrintable(item.label));

        Completion::Context value;
        value.kind = K::CssValue;
        value.attribute = QStringLiteral("display");
        QCOMPARE(Completion::filter(Completion::items(value, {}), QStringLiteral("inline-b")).first().insert,
                 QStringLiteral("inline-block"));
        value.attribute = QStringLiteral("background-color");
        // Colour names are not tied to the property "color"; a property that takes a colour lists
        // them too.
        const auto colours = Completion::items(value, {});
        QVERIFY(std::any_of(colours.cbegin(), colours.cend(),
                            [](const Completion::Item &i) { return i.label == QLatin1String("rebeccapurple"); }));
        value.attribute = QStringLiteral("no-such-property");
        // An unknown property gets no values at all, not even those that every property accepts.
        QVERIFY(Completion::items(value, {}).isEmpty());
    }

    void siteNames()
    {
        // Names come in the order they are first met, and the second ".a" adds nothing. A name in
        // a comment or a string does not count, and neither does a dot before a digit, as in ".5"
        // and ".1x".
        QCOMPARE(Completion::classesDefinedIn(
                     u".a, ul .b-c:hover { x: .5 } /* .no */ @media x { .d, .a {} } p { content: '.q' } .1x {}",
                     FileType::Type::Css),
                 (QStringList{"a", "b-c", "d"}));
        // In a page only the style element's text defines classes: "class=y" uses one, and ".z {}"
        // behind it is ordinary text.
        QCOMPARE(Completion::classesDefinedIn(u"<style>.x{}</style><p class=y>.z {}", FileType::Type::Html),
                 QStringList{"x"});
        QStringList classes;
        QStringList ids;
        // The attribute is split at blanks, two in a row make no empty name, and "b" is listed
        // once although both tags use it. The words class="t" between the tags are text, and
        // data-id is a different attribute from id.
        Completion::namesUsedIn(u"<p class=\"a  b\" id=m>class=\"t\"<DIV CLASS='b c' data-id=n>", &classes, &ids);
        QCOMPARE(classes, (QStringList{"a", "b", "c"}));
        QCOMPARE(ids, QStringList{"m"});
        // The rel value is a list of words, so "alternate stylesheet" counts, and href may come
        // before or after it. Icon links are left out.
        QCOMPARE(Completion::linkedStyleSheets(u"<link rel=\"stylesheet\" href=\"s.css\"><link rel=icon href=i.png>"
                                               u"<LINK HREF='t.css' REL=\"alternate stylesheet\">"),
                 (QStringList{"s.css", "t.css"}));
    }

    void innermostOpen_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("open");
        QTest::newRow("nested") << QStringLiteral("<div><p>text|") << QStringLiteral("p");
        QTest::newRow("closed inside") << QStringLiteral("<div><p>x</p>|") << QStringLiteral("div");
        // The name is returned in the page's own letters, so that an end tag built from it looks
        // like its start tag.
        QTest::newRow("as written") << QStringLiteral("<DIV>|") << QStringLiteral("DIV");
        // Neither a void element nor a tag ending in "/>" stays open, so the list around them is
        // still the innermost.
        QTest::newRow("void and self-closed") << QStringLiteral("<ul><br><img src=x><x-a/>|") << QStringLiteral("ul");
        QTest::newRow("comment") << QStringLiteral("<b><!-- <i> -->|") << QStringLiteral("b");
        QTest::newRow("declarations") << QStringLiteral("<!DOCTYPE html><div><?php echo '<b>' ?>|")
                                      << QStringLiteral("div");
        QTest::newRow("script text") << QStringLiteral("<p><script>a<b</script>|") << QStringLiteral("p");
        QTest::newRow("> in a value") << QStringLiteral("<a title=\"a>b\">|") << QStringLiteral("a");
        // The end tag of the outer div closes the unclosed span along with it, so nothing is left
        // open.
        QTest::newRow("unclosed inner") << QStringLiteral("<div><span></div>|") << QString();
        QTest::newRow("none") << QStringLiteral("text|") << QString();
    }
    void innermostOpen()
    {
        QFETCH(QString, page);
        QFETCH(QString, open);
        const Marked m(page);
        QCOMPARE(MarkupContext::innermostOpen(m.text, m.caret), open);
    }

    void enclosingAndIndent()
    {
        // Removing the marker leaves "bc" in the second item, and the span runs from its "<" to
        // just behind its end tag, with the end exclusive.
        const Marked m(QStringLiteral("<ul><li>a</li><li>b|c</li></ul>"));
        const auto span = MarkupContext::enclosingElement(m.text, m.caret);
        QCOMPARE(m.text.mid(span.start, span.end - span.start), QStringLiteral("<li>bc</li>"));
        // Between two items the caret is in neither, so the list around them is the enclosing
        // element, and here that is the whole text.
        const Marked between(QStringLiteral("<ul><li>a</li>|<li>b</li></ul>"));
        const auto outer = MarkupContext::enclosingElement(between.text, between.caret);
        QCOMPARE(between.text.mid(outer.start, outer.end - outer.start), between.text);
        // A start of -1 means that no element surrounds the offset.
        QCOMPARE(MarkupContext::enclosingElement(u"plain text", 3).start, -1);
        // The unit is one level's worth: the deeper line has four blanks, but the answer is two.
        QCOMPARE(MarkupContext::indentUnitOf(u"<ul>\n  <li>\n    <a>\n"), QStringLiteral("  "));
        QCOMPARE(MarkupContext::indentUnitOf(u"<ul>\n\t<li>\n"), QStringLiteral("\t"));
        // A page with no indented line gives nothing to measure, and a tab is the answer.
        QCOMPARE(MarkupContext::indentUnitOf(u"<p>flat</p>\n"), QStringLiteral("\t"));
    }

    void closingTags_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("start tag") << QStringLiteral("|") << QStringLiteral("<ul>") << QStringLiteral("<ul>|</ul>");
        QTest::newRow("as typed") << QStringLiteral("|") << QStringLiteral("<UL>") << QStringLiteral("<UL>|</UL>");
        // The end tag is inserted after "<ul>", and typing it by hand then passes over those
        // characters, so it does not appear twice.
        QTest::newRow("pair by hand") << QStringLiteral("|") << QStringLiteral("<ul></ul>")
                                      << QStringLiteral("<ul></ul>|");
        QTest::newRow("pair across lines") << QStringLiteral("|") << QStringLiteral("<ul>\n<li>a</li>\n</ul>")
                                           << QStringLiteral("<ul>\n<li>a</li>\n</ul>|");
        QTest::newRow("nested by hand") << QStringLiteral("|") << QStringLiteral("<p>a<b>b</b>c</p>")
                                        << QStringLiteral("<p>a<b>b</b>c</p>|");
        // The inner tag's end goes in front of the outer one that is already waiting, which keeps
        // the two nested.
        QTest::newRow("inner tag typed") << QStringLiteral("|") << QStringLiteral("<ul><li>")
                                         << QStringLiteral("<ul><li>|</li></ul>");
        // The second "<" could begin the waiting end tag or a new one. The "b" settles it: the
        // typed text stays and "</p>" is left whole behind the caret.
        QTest::newRow("< that is not the end tag")
            << QStringLiteral("|") << QStringLiteral("<p>a<b") << QStringLiteral("<p>a<b|</p>");
        QTest::newRow("void") << QStringLiteral("|") << QStringLiteral("<br>") << QStringLiteral("<br>|");
        QTest::newRow("void with attributes")
            << QStringLiteral("|") << QStringLiteral("<img src=x>") << QStringLiteral("<img src=x>|");
        QTest::newRow("self-closed") << QStringLiteral("|") << QStringLiteral("<div/>") << QStringLiteral("<div/>|");
        QTest::newRow("> in a value") << QStringLiteral("|") << QStringLiteral("<a title=\"x>y\">")
                                      << QStringLiteral("<a title=\"x>y\">|</a>");
        QTest::newRow("comment") << QStringLiteral("|") << QStringLiteral("<!-- <b> -->")
                                 << QStringLiteral("<!-- <b> -->|");
        // Neither "a<b" nor the quoted tag gets an end tag, as both are script text; the typed
        // "</script>" still passes over the inserted one.
        QTest::newRow("script") << QStringLiteral("|") << QStringLiteral("<script>if (a<b) x='<i>'</script>")
                                << QStringLiteral("<script>if (a<b) x='<i>'</script>|");
        QTest::newRow("tag in a value") << QStringLiteral("|") << QStringLiteral("<a title=\"x<b>y\">t</a>")
                                        << QStringLiteral("<a title=\"x<b>y\">t</a>|");
        // The quote is still open, so the ">" belongs to the value and ends no tag.
        QTest::newRow("tag in an unfinished value")
            << QStringLiteral("|") << QStringLiteral("<p title='x<b>") << QStringLiteral("<p title='x<b>|");
        QTest::newRow("</ in a value") << QStringLiteral("<div>|") << QStringLiteral("<a title=\"x</")
                                       << QStringLiteral("<div><a title=\"x</|");
        // The apostrophe stands in the paragraph's text and not inside a tag, so it must not be
        // taken as the start of a value.
        QTest::newRow("quote in text is no value")
            << QStringLiteral("<p>it's|") << QStringLiteral("<b>") << QStringLiteral("<p>it's<b>|</b>");
        // Nothing was inserted beforehand here. The "</" already completes to "</p>", and the
        // remaining "p>" is typed over it.
        QTest::newRow("end tag typed") << QStringLiteral("<p>x|") << QStringLiteral("</p>")
                                       << QStringLiteral("<p>x</p>|");
        QTest::newRow("</ completes") << QStringLiteral("<div><p>text|") << QStringLiteral("</")
                                      << QStringLiteral("<div><p>text</p>|");
        // The first end tag is completed and typed over, which leaves the div as the innermost
        // open element for the second "</".
        QTest::newRow("</ twice") << QStringLiteral("<div><p>text|") << QStringLiteral("</p></")
                                  << QStringLiteral("<div><p>text</p></div>|");
        // A letter that does not go on with the completed name is entered behind the end tag.
        QTest::newRow("</ then other text")
            << QStringLiteral("<div><p>text|") << QStringLiteral("</x") << QStringLiteral("<div><p>text</p>x|");
        QTest::newRow("</ with nothing open")
            << QStringLiteral("text|") << QStringLiteral("</") << QStringLiteral("text</|");
        // The rest of the end tag already stands behind the caret, so completing it would write
        // the name twice.
        QTest::newRow("</ already written")
            << QStringLiteral("<b>x|b>") << QStringLiteral("</") << QStringLiteral("<b>x</|b>");
    }
    void closingBrackets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        const int css = int(FileType::Type::Css);
        const int js = int(FileType::Type::JavaScript);
        const int html = int(FileType::Type::Html);
        const int php = int(FileType::Type::Php);
        const int text = int(FileType::Type::PlainText);
        QTest::newRow("rule") << css << "|"
                              << "a {"
                              << "a {|}";
        QTest::newRow("typed over") << css << "|"
                                    << "a {}"
                                    << "a {}|";
        // Brackets and quotes of several kinds are waiting at once, and each closing character
        // passes over its own.
        QTest::newRow("nested, typed by hand") << js << "|"
                                               << "f(a[0], {b: 'c'})"
                                               << "f(a[0], {b: 'c'})|";
        QTest::newRow("quote") << js << "|"
                               << "x = \""
                               << "x = \"|\"";
        // After a letter an apostrophe is most likely part of a word, so it gets no partner.
        QTest::newRow("apostrophe after a letter") << js << "// don|"
                                                   << "'"
                                                   << "// don'|";
        // In front of a word the bracket stays single, since a closing one would land between it
        // and the word.
        QTest::newRow("before a word: wrapping by hand") << js << "|word"
                                                         << "("
                                                         << "(|word";
        // The text before the caret ends in a backslash. The new quote is therefore escaped: it
        // neither passes over the closing quote behind the caret nor gets a partner.
        QTest::newRow("escaped quote") << js << "'a\\|'"
                                       << "'"
                                       << "'a\\'|'";
        QTest::newRow("page text: none") << html << "<p>|"
                                         << "("
                                         << "<p>(|";
        QTest::newRow("style text") << html << "<style>|"
                                    << "p {"
                                    << "<style>p {|}";
        QTest::newRow("script text") << html << "<script>|"
                                     << "f("
                                     << "<script>f(|)";
        QTest::newRow("php block") << php << "<p><?php |"
                                   << "f("
                                   << "<p><?php f(|)";
        // The block is closed before the caret, so the bracket is page text again and stays
        // single.
        QTest::newRow("php page text") << php << "<p><?php x ?>|"
                                       << "("
                                       << "<p><?php x ?>(|";
        QTest::newRow("plain text: none") << text << "|"
                                          << "("
                                          << "(|";
    }
    void closingBrackets()
    {
        QFETCH(int, type);
        QFETCH(QString, page);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        Page p(page);
        // The closer remembers what it has inserted, so each row starts with a new one.
        BracketClose close;
        p.keys(typed, close, FileType::Type(type));
        QCOMPARE(p.marked(), result);
    }

    void closingTags()
    {
        QFETCH(QString, page);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        Page p(page);
        AutoClose close;
        p.keys(typed, close);
        QCOMPARE(p.marked(), result);
    }

    void xmlHasNoVoidElements()
    {
        Page p(QStringLiteral("|"));
        AutoClose close;
        // With void elements switched off, "link" is a name like any other and gets its end tag,
        // whereas HTML would leave it alone.
        close.setVoidElements(false);
        p.keys(QStringLiteral("<link>"), close);
        QCOMPARE(p.marked(), QStringLiteral("<link>|</link>"));
    }

    void insertedTextIsItsOwnStep()
    {
        Page p(QStringLiteral("|"));
        AutoClose close;
        p.keys(QStringLiteral("<b>"), close);
        // Four steps for three keys: the end tag is recorded apart from the ">" that caused it, so
        // one undo can take it back and keep what was typed.
        QCOMPARE(p.steps, (QStringList{"<", "b", ">", "</b>"}));
    }

    void aMovedCaretEndsRetyping()
    {
        Page p(QStringLiteral("|"));
        AutoClose close;
        p.keys(QStringLiteral("<b>"), close);
        // Resetting forgets that the end tag was inserted, so typing "</b>" now adds a second one
        // instead of passing over the first.
        close.reset(); // the user clicked elsewhere and came back
        p.keys(QStringLiteral("</b>"), close);
        QCOMPARE(p.marked(), QStringLiteral("<b></b>|</b>"));
    }

    void pairedRename_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("inserted"); // "\b" deletes the character before the caret
        QTest::addColumn<QString>("result");
        QTest::newRow("grow start tag") << QStringLiteral("<div|>x</div>") << QStringLiteral("s")
                                        << QStringLiteral("<divs>x</divs>");
        QTest::newRow("edit end tag") << QStringLiteral("<div>x</div|>") << QStringLiteral("x")
                                      << QStringLiteral("<divx>x</divx>");
        QTest::newRow("shrink") << QStringLiteral("<di|v>x</div>") << QStringLiteral("\b")
                                << QStringLiteral("<dv>x</dv>");
        // The partner is found by nesting, not by the nearest equal name: the inner pair keeps
        // "div".
        QTest::newRow("nested same name") << QStringLiteral("<div|><div></div></div>") << QStringLiteral("s")
                                          << QStringLiteral("<divs><div></div></divs>");
        // The whole partner name is replaced, so "B" becomes "bi" in the letters of the edited
        // tag.
        QTest::newRow("case differs") << QStringLiteral("<b|>x</B>") << QStringLiteral("i")
                                      << QStringLiteral("<bi>x</bi>");
        QTest::newRow("space after name")
            << QStringLiteral("<div|>x</div>") << QStringLiteral(" ") << QStringLiteral("<div >x</div>");
        // The name before the blank is now "di", but the end tag keeps "div": a blank ends the
        // name and is not treated as a rename.
        QTest::newRow("space splits name")
            << QStringLiteral("<di|v>x</div>") << QStringLiteral(" ") << QStringLiteral("<di v>x</div>");
        QTest::newRow("name emptied") << QStringLiteral("<b|>x</b>") << QStringLiteral("\b")
                                      << QStringLiteral("<>x</>");
        // A void element has no end tag to pair with, so only the typed text changes.
        QTest::newRow("void") << QStringLiteral("<br|><p></p>") << QStringLiteral("x")
                              << QStringLiteral("<brx><p></p>");
    }
    void pairedRename()
    {
        QFETCH(QString, page);
        QFETCH(QString, inserted);
        QFETCH(QString, result);
        const Marked m(page);
        // The session has to begin on the text before the edit, while the two names still agree.
        const auto session = PairedRename::begin(m.text, m.caret);
        QString text = m.text;
        int editStart = m.caret;
        int delta = 0;
        if (inserted == QLatin1String("\b")) {
            // The removed character is the one before the caret: in "<di|v>" the caret is 3, so
            // the edit starts at 2 and the delta is -1.
            editStart = m.caret - 1;
            text.remove(editStart, 1);
            delta = -1;
        } else {
            text.insert(m.caret, inserted);
            delta = int(inserted.size());
        }
        if (session) {
            // The edit for the other tag is given in positions of the text that already holds the
            // user's change, so it can be applied directly.
            if (const auto edit = PairedRename::follow(*session, text, editStart, delta))
                text.replace(edit->start, edit->length, edit->text);
        }
        QCOMPARE(text, result);

        // The same edit told before it is made, as several carets tell theirs.
        const bool erase = inserted == QLatin1String("\b");
        const int from = erase ? m.caret - 1 : m.caret;
        const QString typed = erase ? QString() : inserted;
        QString both = m.text;
        const auto partner = PairedRename::mirrored(both, from, m.caret, typed);
        // Both positions refer to the text before any change, so the later place is edited first.
        // With the caret at 4 in "<div|>x</div>", the end tag's name at 8 is replaced before the
        // typing; when the end tag is edited, the start tag comes second.
        if (partner && partner->start > from)
            both.replace(partner->start, partner->length, partner->text);
        both.replace(from, m.caret - from, typed);
        if (partner && partner->start < from)
            both.replace(partner->start, partner->length, partner->text);
        QCOMPARE(both, result);
    }

    void renameGoesOnThroughAnEmptyName()
    {
        // "<div>x</div>": the name deleted letter by letter, then "p" typed.
        QString text = QStringLiteral("<div>x</div>");
        auto session = PairedRename::begin(text, 4);
        QVERIFY(session);
        int caret = 4;
        const auto step = [&](const QString &typed) {
            // The session's positions must fit the text before every key, including when the name
            // between the brackets is empty.
            QVERIFY(PairedRename::holds(*session, text));
            int editStart = caret;
            int delta = 1;
            if (typed == QLatin1String("\b")) {
                editStart = --caret;
                text.remove(caret, 1);
                delta = -1;
            } else {
                text.insert(caret++, typed);
            }
            const auto edit = PairedRename::follow(*session, text, editStart, delta);
            QVERIFY(edit);
            text.replace(edit->start, edit->length, edit->text);
            // When the other tag stands before the caret, its change in length moves the caret
            // too. Adding "c" to the end tag of "<ab>x</ab>" takes the caret from 9 to 10, and the
            // longer start tag makes it 11.
            if (edit->start < caret)
                caret += int(edit->text.size()) - edit->length;
            // Brings the positions up to date with both edits; without this the next key would be
            // compared with the old places.
            session = PairedRename::advanced(*session, *edit, delta);
        };
        // Three deletions take the caret from 4 to 1 and leave "<>x</>". The session survives the
        // empty name, so "p" goes into both tags.
        for (const char *k : {"\b", "\b", "\b", "p"})
            step(QString::fromLatin1(k));
        QCOMPARE(text, QStringLiteral("<p>x</p>"));
        // Editing the end tag: the start tag moves the end tag's session along.
        text = QStringLiteral("<ab>x</ab>");
        session = PairedRename::begin(text, 9);
        caret = 9;
        step(QStringLiteral("c"));
        step(QStringLiteral("d"));
        QCOMPARE(text, QStringLiteral("<abcd>x</abcd>"));
        // The names no longer agree, so the session must not be used for this text.
        QVERIFY(!PairedRename::holds(*session, u"<abcd>x</abce>"));
    }
};

QTEST_APPLESS_MAIN(TestTypingAssist)
#include "tst_TypingAssist.moc"
