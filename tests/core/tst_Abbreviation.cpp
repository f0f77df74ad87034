/*
 * Checks the expansion of short notations into CSS declarations and into HTML or XML markup,
 * mostly by tables of input and expected output. Qt Test calls each function ending in _data first
 * and then runs the function of the same name once for each row. Expected results hold the caret
 * as "|", so one comparison covers both the text and the caret's place. Further tests cover
 * refusals with their messages, finding where an abbreviation starts in a line, and wrapping
 * existing text.
 */
#include "core/assist/Abbreviation.h"
#include "core/assist/CssAbbreviation.h"

#include <QtTest>

// Markup is written with "|" where the caret goes and "\t" for one level.
class TestAbbreviation : public QObject
{
    Q_OBJECT

    static QString withCaret(const Abbreviation::Result &r)
    {
        // Works on a copy, since the caret is an offset into the markup before the bar is put in.
        QString m = r.markup;
        m.insert(r.caret, QLatin1Char('|'));
        return m;
    }

private Q_SLOTS:
    void css_data()
    {
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("text"); // "|" is the caret; "" when nothing expands
        // A whole number gets px, and the caret lands after the semicolon because the declaration
        // is complete.
        QTest::newRow("number takes px") << "m10"
                                         << "margin: 10px;|";
        QTest::newRow("two numbers") << "p10-20"
                                     << "padding: 10px 20px;|";
        // The hyphen right after the name is a sign. Between numbers the first hyphen separates
        // and a second one is the sign, so "-10--5" reads as -10 and then -5.
        QTest::newRow("negative, and negative after another") << "m-10--5"
                                                              << "margin: -10px -5px;|";
        // A "p" after the number stands for percent and "e" for em, as in the "m0-1e" row, where
        // the zero stays without a unit.
        QTest::newRow("percent") << "w100p"
                                 << "width: 100%;|";
        // Line height takes a bare number, so no px is added here.
        QTest::newRow("em, zero and unitless") << "lh1.5"
                                               << "line-height: 1.5;|";
        QTest::newRow("zero") << "m0-1e"
                              << "margin: 0 1em;|";
        QTest::newRow("whole snippet") << "dib"
                                       << "display: inline-block;|";
        // One digit is repeated to three, so "3" gives #333. Two digits are repeated as a pair, so
        // "e0" gives #e0e0e0.
        QTest::newRow("short colour") << "c#3"
                                      << "color: #333;|";
        QTest::newRow("two-digit colour") << "bgc#e0"
                                          << "background-color: #e0e0e0;|";
        // The parts may be of different kinds: a number that takes px, a keyword cut to one
        // letter, and a colour that follows without a hyphen.
        QTest::newRow("several values") << "bd1-s#000"
                                        << "border: 1px solid #000;|";
        // The same letters mean different things by property: "a" is absolute after "pos", and
        // "ib" is inline-block after "d".
        QTest::newRow("keyword after a colon") << "pos:a"
                                               << "position: absolute;|";
        QTest::newRow("keyword of the property") << "d:ib"
                                                 << "display: inline-block;|";
        // With no value given, the caret goes before the semicolon, where the value is to be
        // typed.
        QTest::newRow("name alone") << "bdrs"
                                    << "border-radius: |;";
        QTest::newRow("a property by its name") << "text-indent2e"
                                                << "text-indent: 2em;|";
        // An unknown name must fail even though a valid number follows it.
        QTest::newRow("not an abbreviation") << "qq10"
                                             << "";
        QTest::newRow("broken value") << "m10-%"
                                      << "";
    }
    void css()
    {
        QFETCH(QString, abbreviation);
        QFETCH(QString, text);
        const CssAbbreviation::Result r = CssAbbreviation::expand(abbreviation);
        // An empty expected text stands for a refusal, so success and a filled column have to go
        // together.
        QCOMPARE(r.ok, !text.isEmpty());
        if (r.ok)
            QCOMPARE(QString(r.text).insert(r.caret, QLatin1Char('|')), text);
        // Six characters come before "m10" in the first line, so the start is 6. After a finished
        // declaration there is nothing to expand, which is reported as -1.
        QCOMPARE(CssAbbreviation::startBefore(u"  p { m10"), 6);
        QCOMPARE(CssAbbreviation::startBefore(u"a{m0;"), -1);
    }

    void expands_data()
    {
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("markup");
        // The abbreviation doubles as the row's name, so a failure shows directly which input
        // broke.
        const auto row = [](const char *a, const char *m) {
            QTest::newRow(a) << QString::fromUtf8(a) << QString::fromUtf8(m);
        };
        // Operators
        row("div", "<div>|</div>");
        // A block child goes on its own line, one level deeper. The caret goes to the first empty
        // place in document order, here the inside of the paragraph.
        row("div>p", "<div>\n\t<p>|</p>\n</div>");
        row("div+p", "<div>|</div>\n<p></p>");
        // Each "^" climbs one level from the element before it. One takes the span out to the
        // level of the div, and in the next row two are needed from a span inside a paragraph
        // inside a div.
        row("div>p^span", "<div>\n\t<p>|</p>\n</div>\n<span></span>");
        row("div>p>span^^b", "<div>\n\t<p><span>|</span></p>\n</div>\n<b></b>");
        row("ul>li*2", "<ul>\n\t<li>|</li>\n\t<li></li>\n</ul>");
        // The group is repeated as a whole. An empty attribute value counts as an empty place, so
        // the caret goes into the first href and not between the tags.
        row("(li>a)*2", "<li><a href=\"|\"></a></li>\n<li><a href=\"\"></a></li>");
        // A group ends the nesting inside it, so what follows the closing parenthesis is a sibling
        // of the group's outermost element.
        row("div>(p>span)+a", "<div>\n\t<p><span>|</span></p>\n\t<a href=\"\"></a>\n</div>");
        row("div>(header>ul>li*2>a)+footer>p",
            "<div>\n\t<header>\n\t\t<ul>\n\t\t\t<li><a href=\"|\"></a></li>\n\t\t\t<li><a href=\"\"></a></li>\n"
            "\t\t</ul>\n\t</header>\n\t<footer>\n\t\t<p></p>\n\t</footer>\n</div>");
        // Attributes, ids, classes, text
        row("div#main.a.b", "<div id=\"main\" class=\"a b\">|</div>");
        // The href is already filled in, so the caret moves on to the empty contents. Quotes are
        // needed only for a value with a space, and the output quotes both.
        row("a[href=\"x y\" title=z]", "<a href=\"x y\" title=\"z\">|</a>");
        row("td[colspan=2 title='a b']", "<td colspan=\"2\" title=\"a b\">|</td>");
        row("input[disabled]", "<input type=\"text\" disabled>|");
        // The trailing dot marks an attribute written without a value. In the row before,
        // "disabled" comes out that way without a dot.
        row("div[hidden.]", "<div hidden>|</div>");
        // A double quote inside a value is escaped, since the output puts values in double quotes.
        // The next row checks the same for ids and classes.
        row("td[title='say \"hi\"']", "<td title=\"say &quot;hi&quot;\">|</td>");
        row("div#a\"b.c\"d", "<div id=\"a&quot;b\" class=\"c&quot;d\">|</div>");
        // Nothing is left empty, so the caret goes after the whole markup.
        row("p{Hello}", "<p>Hello</p>|");
        row("{plain}", "plain|");
        row("section>h2{Title}+p", "<section>\n\t<h2>Title</h2>\n\t<p>|</p>\n</section>");
        // Numbering
        row("ul>li.item$*3",
            "<ul>\n\t<li class=\"item1\">|</li>\n\t<li class=\"item2\"></li>\n\t<li class=\"item3\"></li>\n</ul>");
        // The number of "$" signs is the least number of digits, so the first copy gives 01.
        row("ol>li.step$$*2", "<ol>\n\t<li class=\"step01\">|</li>\n\t<li class=\"step02\"></li>\n</ol>");
        // "@-" counts down, so three copies give 3, 2 and 1. The number may also be part of the
        // element's name.
        row("h$@-*3", "<h3>|</h3>\n<h2></h2>\n<h1></h1>");
        // "@3" makes 3 the first number.
        row("ul>li.x$@3*2", "<ul>\n\t<li class=\"x3\">|</li>\n\t<li class=\"x4\"></li>\n</ul>");
        // Counting down with a base ends at that base: two copies give 4 and then 3.
        row("ul>li.x$@-3*2", "<ul>\n\t<li class=\"x4\">|</li>\n\t<li class=\"x3\"></li>\n</ul>");
        row("p{item $}*2", "<p>item 1</p>\n<p>item 2</p>|");
        // The inner count starts again at 1 in each copy of the outer list.
        row("ul*2>li.c$*2", "<ul>\n\t<li class=\"c1\">|</li>\n\t<li class=\"c2\"></li>\n</ul>\n"
                            "<ul>\n\t<li class=\"c1\"></li>\n\t<li class=\"c2\"></li>\n</ul>");
        // A "$" in a child counts its nearest multiplied ancestor, in text, attributes and classes alike
        row("ul#nav>li.item$*2>a{Item $}", "<ul id=\"nav\">\n\t<li class=\"item1\"><a href=\"|\">Item 1</a></li>\n"
                                           "\t<li class=\"item2\"><a href=\"\">Item 2</a></li>\n</ul>");
        row("ul>li*2>a.l$[title=t$]", "<ul>\n\t<li><a href=\"|\" class=\"l1\" title=\"t1\"></a></li>\n"
                                      "\t<li><a href=\"\" class=\"l2\" title=\"t2\"></a></li>\n</ul>");
        // The paragraph itself is not multiplied, so its "$" takes the number of the group's copy.
        row("(div>p{$})*2", "<div>\n\t<p>1</p>\n</div>\n<div>\n\t<p>2</p>\n</div>|");
        // Implicit names
        row(".box", "<div class=\"box\">|</div>");
        // A class with no element name takes its name from the parent: li in lists, tr and then td
        // in tables, option in a select, and span inside an inline element such as em.
        row("ul>.x", "<ul>\n\t<li class=\"x\">|</li>\n</ul>");
        row("ol>.x", "<ol>\n\t<li class=\"x\">|</li>\n</ol>");
        row("table>.row>.c*2",
            "<table>\n\t<tr class=\"row\">\n\t\t<td class=\"c\">|</td>\n\t\t<td class=\"c\"></td>\n\t</tr>\n</table>");
        // The select has empty attributes of its own, and these come before its option in the
        // document, so the caret goes into the first of them.
        row("select>.o", "<select name=\"|\" id=\"\">\n\t<option class=\"o\"></option>\n</select>");
        row("em>.x", "<em><span class=\"x\">|</span></em>");
        // Inline elements stay on their line
        row("p>a+b+em", "<p><a href=\"|\"></a><b></b><em></em></p>");
        // Repeated inline elements are joined without line breaks, because a break between them
        // would show as a space on the page.
        row("span.a$*3", "<span class=\"a1\">|</span><span class=\"a2\"></span><span class=\"a3\"></span>");
        row("p>br", "<p><br></p>|");
        // Lorem text (the same words every time)
        row("lorem5", "Lorem ipsum dolor sit amet.|");
        row("p>lorem4", "<p>Lorem ipsum dolor sit.</p>|");
        // Even a count of zero gives one word, with its capital and full stop.
        row("lorem0", "Lorem.|");
        // What goes in an element that holds nothing follows it
        row("br>span", "<br><span>|</span>");
        // Snippets
        row("!", "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n\t<meta charset=\"UTF-8\">\n"
                 "\t<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
                 "\t<title>Document</title>\n</head>\n<body>\n\t|\n</body>\n</html>");
        row("a", "<a href=\"|\"></a>");
        // The caret may also belong inside a value that is partly filled in, here after the
        // scheme, where the rest of the address is typed.
        row("a:link", "<a href=\"http://|\"></a>");
        row("a:mail", "<a href=\"mailto:|\"></a>");
        row("a:blank", "<a href=\"http://|\" target=\"_blank\" rel=\"noopener noreferrer\"></a>");
        row("link:css", "<link rel=\"stylesheet\" href=\"style.css\">|");
        row("link:favicon", "<link rel=\"shortcut icon\" type=\"image/x-icon\" href=\"favicon.ico\">|");
        row("script:src", "<script src=\"|\"></script>");
        row("img", "<img src=\"|\" alt=\"\">");
        row("img:srcset", "<img srcset=\"|\" src=\"\" alt=\"\">");
        row("btn", "<button>|</button>");
        row("btn:s", "<button type=\"submit\">|</button>");
        row("inp", "<input type=\"text\" name=\"|\" id=\"\">");
        row("input:email", "<input type=\"email\" name=\"|\" id=\"\">");
        row("input:checkbox", "<input type=\"checkbox\" name=\"|\" id=\"\">");
        row("input:submit", "<input type=\"submit\" value=\"|\">");
        row("meta:vp", "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">|");
        row("form:post", "<form action=\"|\" method=\"post\"></form>");
        row("tarea", "<textarea name=\"|\" id=\"\" cols=\"30\" rows=\"10\"></textarea>");
        row("bq>p", "<blockquote>\n\t<p>|</p>\n</blockquote>");
        row("fig>img+figc", "<figure>\n\t<img src=\"|\" alt=\"\">\n\t<figcaption></figcaption>\n</figure>");
        row("c", "<!-- | -->");
        // A name that is not a known snippet is used as the element's name.
        row("x-widget.big", "<x-widget class=\"big\">|</x-widget>");
    }
    void expands()
    {
        QFETCH(QString, abbreviation);
        QFETCH(QString, markup);
        const Abbreviation::Result r = Abbreviation::expand(abbreviation, {});
        // On a refusal the test prints the message, which tells more than a comparison with empty
        // markup would.
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(withCaret(r), markup);
    }

    void documentStyle()
    {
        Abbreviation::Options o;
        o.uppercase = true;
        // Uppercase applies to element and attribute names but not to values, so the class stays
        // "item1".
        QCOMPARE(withCaret(Abbreviation::expand(u"ul>li.item$*2", o)),
                 QStringLiteral("<UL>\n\t<LI CLASS=\"item1\">|</LI>\n\t<LI CLASS=\"item2\"></LI>\n</UL>"));
        QCOMPARE(withCaret(Abbreviation::expand(u"a:link", o)), QStringLiteral("<A HREF=\"http://|\"></A>"));
        Abbreviation::Options spaces;
        spaces.indentUnit = QStringLiteral("  ");
        spaces.baseIndent = QStringLiteral("    ");
        // The base indent is added to each line but the first, which begins where the caret
        // already stands. The li therefore has 4 + 2 = 6 spaces and the closing tag has 4.
        QCOMPARE(withCaret(Abbreviation::expand(u"ul>li", spaces)),
                 QStringLiteral("<ul>\n      <li>|</li>\n    </ul>"));
        Abbreviation::Options inList;
        inList.context = QStringLiteral("ul");
        // The context names the element around the caret, so a bare class inside a list becomes an
        // li even with no parent in the abbreviation.
        QCOMPARE(withCaret(Abbreviation::expand(u".x*2", inList)),
                 QStringLiteral("<li class=\"x\">|</li>\n<li class=\"x\"></li>"));

        // XML: names as typed, every element closed, no snippets and no implied names.
        Abbreviation::Options xml;
        xml.xml = true;
        // Set on purpose together with XML, to show that names keep their case there in spite of
        // it.
        xml.uppercase = true;
        // In XML the img gets no src or alt and has a closing tag, and an attribute without a
        // value is written with an empty one, which takes the caret.
        QCOMPARE(withCaret(Abbreviation::expand(u"svg>Group[visible]>img+a", xml)),
                 QStringLiteral("<svg>\n\t<Group visible=\"|\"><img></img><a></a></Group>\n</svg>"));
        // A name that HTML would imply must be refused in XML, and the message has to say that XML
        // is the reason.
        const Abbreviation::Result nameless = Abbreviation::expand(u"list>.x", xml);
        QVERIFY(!nameless.ok);
        QVERIFY2(nameless.message.contains(QLatin1String("XML")), qPrintable(nameless.message));
    }

    // The message column holds only the telling part of the message, which is searched for inside
    // the full text.
    void refused_data()
    {
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << QStringLiteral("ul>li*0") << QStringLiteral("\"*0\" makes nothing");
        // One more than the limit. thousandCopiesExpand() checks the other side, where exactly
        // 1000 copies still work.
        QTest::newRow("too many") << QStringLiteral("ul>li*1001") << QStringLiteral("more than 1000 copies");
        QTest::newRow("huge count") << QStringLiteral("li*100000") << QStringLiteral("more than 1000 copies");
        // Each count is within its own limit, but 1000 times 1000 makes a million elements, so the
        // total needs a limit as well.
        QTest::newRow("nested product") << QStringLiteral("div*1000>p*1000") << QStringLiteral("more than 20000");
        QTest::newRow("bracket") << QStringLiteral("a[href") << QStringLiteral("\"[\" is not closed");
        QTest::newRow("brace") << QStringLiteral("p{text") << QStringLiteral("\"{\" is not closed");
        QTest::newRow("group") << QStringLiteral("(div>p") << QStringLiteral("\"(\" is not closed");
        QTest::newRow("stray paren") << QStringLiteral("div)") << QStringLiteral("\")\" has no \"(\"");
        QTest::newRow("quote") << QStringLiteral("a[title=\"x]") << QStringLiteral("quote is not closed");
        QTest::newRow("dangling") << QStringLiteral("div>") << QStringLiteral("element should follow");
        QTest::newRow("tag end in a name")
            << QStringLiteral("a[x>y]") << QStringLiteral("\">\" is not allowed in an attribute name");
        QTest::newRow("slash in a name") << QStringLiteral("a[x/y=1]") << QStringLiteral("\"/\" is not allowed");
        // Text that is empty or only blanks would expand to nothing visible, so it is refused even
        // though its syntax is valid.
        QTest::newRow("empty text") << QStringLiteral("{}") << QStringLiteral("it makes nothing");
        QTest::newRow("blank text") << QStringLiteral("{}+{ }") << QStringLiteral("it makes nothing");
        // Two hundred open groups must end in a message about depth, not in a report of the
        // missing parentheses.
        QTest::newRow("deep") << QString(QStringLiteral("(")).repeated(200) << QStringLiteral("too deeply");
    }
    void refused()
    {
        QFETCH(QString, abbreviation);
        QFETCH(QString, message);
        const Abbreviation::Result r = Abbreviation::expand(abbreviation, {});
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(message), qPrintable(r.message));
        // Every refusal begins with the same words, whatever the reason.
        QVERIFY(r.message.startsWith(QStringLiteral("Abbreviation not expanded: ")));
    }

    void thousandCopiesExpand()
    {
        const Abbreviation::Result r = Abbreviation::expand(u"ul>li*1000", {});
        QVERIFY(r.ok);
        QCOMPARE(r.markup.count(QStringLiteral("<li>")), 1000);
    }

    void startBefore_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("abbreviation");
        QTest::newRow("whole line") << QStringLiteral("ul>li.item$*3") << QStringLiteral("ul>li.item$*3");
        QTest::newRow("after text") << QStringLiteral("Hello ul>li") << QStringLiteral("ul>li");
        // The ">" that closes a tag must not be read as the child operator, or the abbreviation
        // would seem to start inside the tag.
        QTest::newRow("after a tag") << QStringLiteral("<p>ul>li") << QStringLiteral("ul>li");
        QTest::newRow("after a tag with attributes")
            << QStringLiteral("<p class=\"x\">a:link") << QStringLiteral("a:link");
        // Spaces normally end the search backwards, but inside brackets, braces or quotes they
        // belong to the abbreviation.
        QTest::newRow("spaces in brackets")
            << QStringLiteral("  a[title=\"a b\" href=x]") << QStringLiteral("a[title=\"a b\" href=x]");
        QTest::newRow("spaces in braces") << QStringLiteral("x p{one two}") << QStringLiteral("p{one two}");
        QTest::newRow("> in quotes") << QStringLiteral("a[title='a>b']") << QStringLiteral("a[title='a>b']");
        QTest::newRow("indented") << QStringLiteral("\t\t!") << QStringLiteral("!");
        // A blank right before the caret means that there is no abbreviation to take.
        QTest::newRow("nothing") << QStringLiteral("text ") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void startBefore()
    {
        QFETCH(QString, line);
        QFETCH(QString, abbreviation);
        const int start = Abbreviation::startBefore(line);
        // A negative start means none was found and is compared as an empty string. For "Hello
        // ul>li" the start is 6 and the rest of the line is the abbreviation.
        QCOMPARE(start < 0 ? QString() : line.mid(start), abbreviation);
    }

    void wraps_data()
    {
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markup");
        QTest::newRow("whole") << QStringLiteral("div.box") << QStringLiteral("hello")
                               << QStringLiteral("<div class=\"box\">hello</div>|");
        // The indent shared by all lines, two spaces here, is replaced by the new level. The
        // second line keeps its two extra spaces, and the final line break adds no empty line.
        QTest::newRow("lines kept") << QStringLiteral("div") << QStringLiteral("  one\n    two\n")
                                    << QStringLiteral("<div>\n\tone\n\t  two\n</div>|");
        // A "*" without a number makes one copy for each line of the text. The blank line makes
        // none, so three lines give two items.
        QTest::newRow("each line") << QStringLiteral("ul>li*") << QStringLiteral("one\n\ntwo\n")
                                   << QStringLiteral("<ul>\n\t<li>one</li>\n\t<li>two</li>\n</ul>|");
        QTest::newRow("numbered lines")
            << QStringLiteral("ol>li.step$*") << QStringLiteral("a\nb")
            << QStringLiteral("<ol>\n\t<li class=\"step1\">a</li>\n\t<li class=\"step2\">b</li>\n</ol>|");
        QTest::newRow("deepest last") << QStringLiteral("div>p") << QStringLiteral("x")
                                      << QStringLiteral("<div>\n\t<p>x</p>\n</div>|");
        // A comment takes no children, so the element with the text follows it, while the caret
        // stays in the empty comment.
        QTest::newRow("into a snippet") << QStringLiteral("c>b") << QStringLiteral("x")
                                        << QStringLiteral("<!-- | --><b>x</b>");
        QTest::newRow("into an element that holds nothing")
            << QStringLiteral("hr>b") << QStringLiteral("x") << QStringLiteral("<hr><b>x</b>|");
        // The wrapped text fills the contents, which leaves the empty href as the place for the
        // caret.
        QTest::newRow("link") << QStringLiteral("a") << QStringLiteral("here")
                              << QStringLiteral("<a href=\"|\">here</a>");
    }
    void wraps()
    {
        QFETCH(QString, abbreviation);
        QFETCH(QString, text);
        QFETCH(QString, markup);
        const Abbreviation::Result r = Abbreviation::wrap(abbreviation, text, {});
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(withCaret(r), markup);
    }
};

// No application object is created, as these tests work on strings alone.
QTEST_APPLESS_MAIN(TestAbbreviation)
#include "tst_Abbreviation.moc"
