/*
 * Checks the page-editing functions of the core: tag case, line selection, in-page links, colour
 * codes, the tag at the caret, outward selection and folding. The checks pass plain strings and
 * offsets and compare the returned text, ranges or counts, so no editor widget takes part. Where a
 * slot has a partner ending in _data, Qt Test calls that first and then runs the slot once for
 * each row, with QFETCH reading the columns by name. Column names and types must therefore agree
 * between the two. Several rows write the caret as "|", which the test takes out before it calls
 * the code.
 */
#include "core/markup/ColorCodes.h"
#include "core/markup/Folding.h"
#include "core/markup/InPageLinks.h"
#include "core/markup/Structure.h"
#include "core/markup/TagCase.h"
#include "core/markup/TagEditing.h"

#include <QtTest>

// Lets Qt Test store the enum in a QVariant, which the "kind" column of tagAtCaret_data and its
// QFETCH depend on.
Q_DECLARE_METATYPE(TagEditing::Kind)

class TestMarkupEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tagCase()
    {
        // Puts beside the tags to be converted the things that must keep their case: the doctype,
        // a comment, attribute values, the text of title, style, script and textarea, and the
        // mixed-case names inside SVG. The quoted '<' in Title='a<b' must not be taken for the
        // start of a tag.
        const QString page = QStringLiteral(
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
            "<HTML Lang=\"EN\"><Head><TITLE>A <B> Title</TITLE>\n"
            "<STYLE>P { COLOR: Red }</STYLE><SCRIPT>if (A<B) X = '<P>';</SCRIPT></Head>\n"
            "<!-- <DIV CLASS=X> -->\n"
            "<BODY BGCOLOR=#FFFFFF><P Title='a<b' DATA-X=Y>Text <A HREF=\"A.HTML\">Link</A></P>\n"
            "<TEXTAREA>  <B>raw</B></TEXTAREA><SVG viewBox=\"0 0 1 1\"><linearGradient gradientUnits=\"X\"/>"
            "<svg><foreignObject/></svg></SVG><BR/>\n");
        const TagCase::Result lower = TagCase::convert(page, 0, int(page.size()), false);
        QCOMPARE(lower.text,
                 QStringLiteral(
                     "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
                     "<html lang=\"EN\"><head><title>A <B> Title</title>\n"
                     "<style>P { COLOR: Red }</style><script>if (A<B) X = '<P>';</script></head>\n"
                     "<!-- <DIV CLASS=X> -->\n"
                     "<body bgcolor=#FFFFFF><p title='a<b' data-x=Y>Text <a href=\"A.HTML\">Link</a></p>\n"
                     "<textarea>  <B>raw</B></textarea><svg viewBox=\"0 0 1 1\"><linearGradient gradientUnits=\"X\"/>"
                     "<svg><foreignObject/></svg></svg><br/>\n"));
        // Counts start and end tags separately and only those that changed: nine up to </Head>,
        // five from <BODY> to </P>, two for TEXTAREA, two for the outer SVG and one for BR. The
        // inner svg tags are lower case already and add nothing.
        QCOMPARE(lower.tags, 19);
        // And back: the same tags, in upper case; a second run changes nothing.
        const TagCase::Result upper = TagCase::convert(lower.text, 0, int(lower.text.size()), true);
        QVERIFY(upper.text.contains(QStringLiteral("<P TITLE='a<b' DATA-X=Y>")));
        QVERIFY(upper.text.contains(QStringLiteral("<SVG viewBox=\"0 0 1 1\"><linearGradient")));
        // A count of 0 means that nothing needed changing, so the second run must recognise its
        // own output as finished, including the SVG parts that keep their mixed case.
        QCOMPARE(TagCase::convert(upper.text, 0, int(upper.text.size()), true).tags, 0);
        // Only the tags in the range; the rest of the page is only read.
        const QString two = QStringLiteral("<A>x</A>\n<B>y</B>\n");
        // The first line with its break takes offsets 0 to 8, so 9 is where "<B>" starts. The
        // result holds the converted range alone, not the whole page, so a caller has to put it
        // back at the same offsets.
        const TagCase::Result part = TagCase::convert(two, 9, int(two.size()), false);
        QCOMPARE(part.text, QStringLiteral("<b>y</b>\n"));
        QCOMPARE(part.tags, 2);
    }

    void selectedLines_data()
    {
        // Both offsets count characters from the start of the page, and the end is exclusive.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("lines");
        // "<a>\n<b>\n<i>": lines start at 0, 4 and 8.
        QTest::newRow("inside one line") << 1 << 2 << QStringLiteral("<a>");
        // Offset 8 is the start of the third line, but none of its characters is selected, so that
        // line stays out.
        QTest::newRow("by Shift+Down: ends at a line's start") << 0 << 8 << QStringLiteral("<a>\n<b>");
        // One character more than the row before, offset 8 itself, is enough to bring the whole
        // third line in.
        QTest::newRow("ends after a line's first character") << 0 << 9 << QStringLiteral("<a>\n<b>\n<i>");
        // The start moves back from 5 to 4, the line's beginning. The break at offset 7 is
        // selected but does not come back as part of the line.
        QTest::newRow("from the middle, up to a break") << 5 << 8 << QStringLiteral("<b>");
        // The page ends at 11 without a break, so the last line has to end at the end of the text.
        QTest::newRow("the last line") << 9 << 11 << QStringLiteral("<i>");
    }
    void selectedLines()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, lines);
        const QString page = QStringLiteral("<a>\n<b>\n<i>");
        const TagCase::Lines l = TagCase::selectedLines(page, start, end);
        // The range runs from l.from up to but not including l.to, and leaves out the last line's
        // break.
        QCOMPARE(page.mid(l.from, l.to - l.from), lines);
    }

    void missingTargets()
    {
        // Targets here are an id, an a name and, for usemap, a map name. The entity in caf&eacute;
        // has to be decoded before it matches the link's \xE9. "#" and "#top" need no target, a
        // link inside a comment is not checked, and "#Intro" fails against "intro" because case
        // counts.
        const QString page =
            QStringLiteral("<h2 id=\"intro\">I</h2><a name=caf&eacute;></a>\n"
                           "\t<a href=\"#intro\">ok</a> <a href=\"#caf\xE9\">ok</a> <a href=\"#\">top</a> "
                           "<a href=\"#top\">top</a>\n"
                           "<a href=\"#Intro\">case</a> <AREA HREF='#nowhere'> <!-- <a href=\"#x\"> -->\n"
                           "<img usemap=\"#m\"><map name=\"m\"></map><img usemap=\"#n\">"
                           "<div name=\"d\"></div><a href=\"#d\">div names are no targets</a>");
        const auto problems = InPageLinks::missingTargets(page);
        QStringList found;
        for (const auto &p : problems)
            found << QStringLiteral("%1:%2 %3").arg(p.line).arg(p.column).arg(p.message);
        QCOMPARE(found,
                 (QStringList{"3:4 link to missing target \"#Intro\"", "3:33 link to missing target \"#nowhere\"",
                              "4:43 link to missing target \"#n\"", "4:78 link to missing target \"#d\""}));
        for (const auto &p : problems)
            QCOMPARE(p.kind, PageProblems::Kind::Warning);
    }

    void colorCodes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("state");         // -1: from the start of a page
        QTest::addColumn<QStringList>("codes"); // "text=AARRGGBB"
        // Three digits are doubled, so #fff becomes ffffff, and a code without an alpha part gets
        // ff in front. Colour names count in attributes that take a colour, such as link.
        QTest::newRow("attribute values") << QStringLiteral("<body bgcolor=\"#3C6E9F\" text=#fff link=red>") << -1
                                          << QStringList{"#3C6E9F=ff3c6e9f", "#fff=ffffffff", "red=ffff0000"};
        // The alpha part is written last in CSS but comes first in the result. #0f08 doubles to
        // 00ff0088 and turns into 8800ff00; an alpha of 0.5 is 127.5 of 255 and is rounded up to
        // 80 in hex.
        QTest::newRow("style attribute")
            << QStringLiteral("<p style=\"color: rebeccapurple; background: rgba(255, 0, 0, 0.5); border: #0f08\">")
            << -1 << QStringList{"rebeccapurple=ff663399", "rgba(255, 0, 0, 0.5)=80ff0000", "#0f08=8800ff00"};
        // With eight digits the last pair is the alpha, so 44 moves to the front. Percentages are
        // scaled to 255, which makes 50% the value 80 in hex.
        QTest::newRow("eight digits and percent")
            << QStringLiteral("<i style='color:#11223344;fill:rgb(100%, 0%, 50%)'>") << -1
            << QStringList{"#11223344=44112233", "rgb(100%, 0%, 50%)=ffff0080"};
        // The names in title and class and the words in the text give nothing. The href value is
        // still expected, because it has the form of a three-digit code, whatever its attribute
        // means.
        QTest::newRow("not colours") << QStringLiteral("<a href=\"#abc\" title=\"red\" class=blue>red #abc</a>") << -1
                                     << QStringList{"#abc=ffaabbcc"};
        // Five and seven digits form no colour, and no shorter code may be cut out of them: #12345
        // must not yield #123.
        QTest::newRow("wrong lengths") << QStringLiteral("<p style=\"color:#12345;x:#1234567\">") << -1
                                       << QStringList{};
        QTest::newRow("text and comments") << QStringLiteral("red #fff <!-- #000 -->") << -1 << QStringList{};
    }
    void colorCodes()
    {
        QFETCH(QString, line);
        QFETCH(int, state);
        QFETCH(QStringList, codes);
        QStringList found;
        // The row's -1 stands for HtmlLexer::Start. QString::number drops leading zeros, so the
        // padding keeps eight digits for a colour whose alpha is below 10 in hex.
        for (const auto &c : ColorCodes::find(line, state < 0 ? HtmlLexer::Start : state))
            found << line.mid(c.start, c.length) + QLatin1Char('=')
                         + QString::number(c.argb, 16).rightJustified(8, QLatin1Char('0'));
        QCOMPARE(found, codes);
        // Style text over several lines: the state the colouring keeps says where the line is.
        QVector<HtmlLexer::Span> spans;
        // lexLine returns the state at the end of the line it was given, which is how a later line
        // is known to be style text. The spans are needed for the call but not looked at. This
        // part does not use the row's data and is repeated for each row that passes the comparison
        // above.
        const HtmlLexer::State inStyle = HtmlLexer::lexLine(u"<style>", HtmlLexer::Start, spans);
        const QString rules = QStringLiteral("  h1 { border: 1px solid navy; background: rgb(0, 0, 255) } .red {}");
        // The two codes are navy and rgb(0, 0, 255). The class selector .red is no value and must
        // not count.
        QCOMPARE(ColorCodes::find(rules, inStyle).size(), 2);
        // The same line read as the start of an HTML page is plain text, so nothing is found. The
        // next two calls show that the file type changes this: a style sheet needs no <style>
        // before it, and a script has no colours.
        QCOMPARE(ColorCodes::find(rules, HtmlLexer::Start).size(), 0);
        QCOMPARE(ColorCodes::find(rules, HtmlLexer::Start, FileType::Type::Css).size(), 2);
        QCOMPARE(ColorCodes::find(rules, HtmlLexer::Start, FileType::Type::JavaScript).size(), 0);
    }

    void tagAtCaret_data()
    {
        // The caret may stand anywhere in a tag or, for a link, in the text it encloses.
        QTest::addColumn<QString>("page"); // "|" is the caret
        QTest::addColumn<TagEditing::Kind>("kind");
        QTest::addColumn<QString>("field"); // the main field's value
        using K = TagEditing::Kind;
        QTest::newRow("link, double quotes")
            << QStringLiteral("<a hr|ef=\"old.html\" target=_top>x</a>") << K::Hyperlink << QStringLiteral("old.html");
        // The caret is in the text of a nested b, so the search has to go on outwards to the
        // enclosing link.
        QTest::newRow("link text") << QStringLiteral("<p><A HREF='x.html'><b>te|xt</b></A></p>") << K::Hyperlink
                                   << QStringLiteral("x.html");
        // From the end tag the search leads back to the start tag, as that is where the attributes
        // are.
        QTest::newRow("end tag") << QStringLiteral("<a href=y.html>text</|a>") << K::Hyperlink
                                 << QStringLiteral("y.html");
        // The value is compared decoded, with "&" for "&amp;". The caret right before the closing
        // ">" still counts as in the tag.
        QTest::newRow("entities") << QStringLiteral("<a href=\"a?b=1&amp;c=2\"|>x</a>") << K::Hyperlink
                                  << QStringLiteral("a?b=1&c=2");
        // An href that starts with "#" makes the kind LocalLink instead of Hyperlink, and the "#"
        // stays in the value.
        QTest::newRow("local link") << QStringLiteral("<a |href=\"#part\">x</a>") << K::LocalLink
                                    << QStringLiteral("#part");
        QTest::newRow("target") << QStringLiteral("<a name=\"part\"|></a>") << K::Target << QStringLiteral("");
        QTest::newRow("image") << QStringLiteral("<IMG SRC=\"pic.gif\" ALT='A pic' WIDTH=3|>") << K::Image
                               << QStringLiteral("pic.gif");
        // A colour code at the caret decides the kind, although the caret is in a tag as well.
        QTest::newRow("colour") << QStringLiteral("<body bgcolor=\"#3C6|E9F\">") << K::Color << QString();
        QTest::newRow("short colour in css") << QStringLiteral("<p style=\"color: #a|bc\">") << K::Color << QString();
        // The code stands on the second line, so it is recognised only if the <style> on the line
        // before is taken into account.
        QTest::newRow("colour in style text")
            << QStringLiteral("<style>\np { color: #3C6|E9F; }\n</style>") << K::Color << QString();
        QTest::newRow("no colour in script text")
            << QStringLiteral("<script>x = '#3C6|E9F';</script>") << K::None << QString();
        QTest::newRow("no colour in a comment") << QStringLiteral("<!-- #3C6|E9F -->") << K::None << QString();
        // The "g" keeps this from being a hex code, so the link around it is found instead.
        QTest::newRow("not a colour") << QStringLiteral("<a href=\"#ab|cdefg\">x</a>") << K::LocalLink
                                      << QStringLiteral("#abcdefg");
        QTest::newRow("other tag") << QStringLiteral("<p cl|ass=x>") << K::None << QString();
        QTest::newRow("comment") << QStringLiteral("<!-- <a href=x|> -->") << K::None << QString();
        QTest::newRow("plain text") << QStringLiteral("<p>te|xt</p>") << K::None << QString();
    }
    void tagAtCaret()
    {
        QFETCH(QString, page);
        QFETCH(TagEditing::Kind, kind);
        QFETCH(QString, field);
        // The marker's index is also the caret's offset once the marker is gone, because nothing
        // before it moves.
        const int caret = int(page.indexOf(QLatin1Char('|')));
        page.remove(caret, 1);
        const TagEditing::Found f = TagEditing::at(page, caret);
        QCOMPARE(f.kind, kind);
        // The main field is src for an image and href for both kinds of link. For the other kinds
        // the column is not compared.
        if (kind == TagEditing::Kind::Image)
            QCOMPARE(f.tag.value(QStringLiteral("src")), field);
        else if (kind == TagEditing::Kind::Hyperlink || kind == TagEditing::Kind::LocalLink)
            QCOMPARE(f.tag.value(QStringLiteral("href")), field);
        // The colour is given as a range in the page, not as text, so the check reads it back from
        // there.
        if (kind == TagEditing::Kind::Color)
            QVERIFY(page.mid(f.colorStart, f.colorLength).startsWith(QLatin1Char('#')));
    }

    void rewrite_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("changes"); // name=value;name=value
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("result");
        // Attributes are found whatever their case, and their names stay as written. Attributes
        // not named in the changes, like class here, are left alone.
        QTest::newRow("one value") << QStringLiteral("<A HREF=\"old.html\" TARGET=\"_top\" class=\"nav\">")
                                   << QStringLiteral("href=new.html;target=_top") << false
                                   << QStringLiteral("<A HREF=\"new.html\" TARGET=\"_top\" class=\"nav\">");
        // Each value keeps its own style of quoting: single quotes for href, none for title.
        QTest::newRow("quotes kept") << QStringLiteral("<a href='a' title=b>") << QStringLiteral("href=c;title=d")
                                     << false << QStringLiteral("<a href='c' title=d>");
        // The new value contains a space, which would end an unquoted value after "my", so double
        // quotes are added.
        QTest::newRow("unquoted needs quotes") << QStringLiteral("<img src=a.gif>") << QStringLiteral("src=my pic.gif")
                                               << false << QStringLiteral("<img src=\"my pic.gif\">");
        // An empty new value removes the attribute together with the two spaces before it, so no
        // gap is left before ">".
        QTest::newRow("emptied goes") << QStringLiteral("<a href=\"x\"  target=\"_top\">") << QStringLiteral("target=")
                                      << false << QStringLiteral("<a href=\"x\">");
        // The upper flag sets the case of added names only, not of their values. New attributes go
        // last, in the order given, and are quoted just where the value needs it: "A pic" is, left
        // is not.
        QTest::newRow("added in case") << QStringLiteral("<IMG SRC=\"a.gif\" WIDTH=3>")
                                       << QStringLiteral("alt=A pic;align=left") << true
                                       << QStringLiteral("<IMG SRC=\"a.gif\" WIDTH=3 ALT=\"A pic\" ALIGN=left>");
        // Additions go in front of the " /", so the tag stays self-closed.
        QTest::newRow("self-closed") << QStringLiteral("<img src=\"a\" />") << QStringLiteral("alt=b") << false
                                     << QStringLiteral("<img src=\"a\" alt=b />");
        // The new href equals the old one once decoded, so its source text stays as it was,
        // "&amp;" included, while title does change.
        QTest::newRow("entity untouched")
            << QStringLiteral("<a href=\"?a=1&amp;b=2\" title=\"x\">") << QStringLiteral("href=?a=1&b=2;title=y")
            << false << QStringLiteral("<a href=\"?a=1&amp;b=2\" title=\"y\">");
        // A double quote inside a double-quoted value would end it early, so it is written as an
        // entity.
        QTest::newRow("quote in value") << QStringLiteral("<img alt=\"x\">") << QStringLiteral("alt=say \"hi\"")
                                        << false << QStringLiteral("<img alt=\"say &quot;hi&quot;\">");
    }
    void rewrite()
    {
        QFETCH(QString, tag);
        QFETCH(QString, changes);
        QFETCH(bool, upper);
        QFETCH(QString, result);
        // "text " has five characters, so the tag starts at 5 and offset 7 is inside it. The words
        // around it also show that rewrite returns the tag alone.
        const QString page = QStringLiteral("text ") + tag + QStringLiteral(" more");
        const TagEditing::Found f = TagEditing::at(page, 7);
        QCOMPARE(f.tag.start, 5);
        QVector<TagEditing::Change> list;
        for (const QString &c : changes.split(QLatin1Char(';'))) {
            // Splits at the first "=" only, so "href=?a=1&b=2" gives the value "?a=1&b=2". A ";"
            // cannot be part of a value, as it separates the changes.
            const int eq = int(c.indexOf(QLatin1Char('=')));
            list.append({c.left(eq), c.mid(eq + 1)});
        }
        QCOMPARE(TagEditing::rewrite(page, f.tag, list, upper), result);
    }

    // The caret is "|"; each row lists what each further step selects.
    void selectOuter_data()
    {
        using T = FileType::Type;
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("steps");
        // Each step goes from an element's content to the element with its tags, then to the
        // content of its parent, and so on. Line breaks and indents belong to the parent's
        // content, not to the item.
        QTest::newRow("list item to list")
            << int(T::Html) << "<body>\n<ul>\n  <li>o|ne</li>\n  <li>two</li>\n</ul>\n</body>"
            << QStringList{"one", "<li>one</li>", "\n  <li>one</li>\n  <li>two</li>\n",
                           "<ul>\n  <li>one</li>\n  <li>two</li>\n</ul>"};
        // An li without an end tag stops at the next li, and the break before that one is left out
        // of it. Nothing encloses the ul, hence "(none)".
        QTest::newRow("items and paragraphs closed as HTML closes them")
            << int(T::Html) << "<ul><li>a<li>b|b\n<li>c</ul><p>x<div>y</div>"
            << QStringList{"bb", "<li>bb", "<li>a<li>bb\n<li>c", "<ul><li>a<li>bb\n<li>c</ul>", "(none)"};
        // The div ends the p, so the p is just "<p>xy" and the div is its sibling, not its child.
        QTest::newRow("p closed by a block")
            << int(T::Html) << "<div><p>x|y<div>z</div></div>"
            << QStringList{"xy", "<p>xy", "<p>xy<div>z</div>", "<div><p>xy<div>z</div></div>", "(none)"};
        QTest::newRow("void, self-closing, comments and scripts are no elements")
            << int(T::Html) << "<P>a<br><img/><!-- <p> --><script>if (a<b) {}</script>b|</p>"
            << QStringList{"a<br><img/><!-- <p> --><script>if (a<b) {}</script>b",
                           "<P>a<br><img/><!-- <p> --><script>if (a<b) {}</script>b</p>", "(none)"};
        QTest::newRow("inside a script") << int(T::Html) << "<script>v|ar a;</script>"
                                         << QStringList{"var a;", "<script>var a;</script>"};
        // From within a tag the first step is the whole element. The div's content is that same
        // text, so it is skipped: a step has to select more than the one before.
        QTest::newRow("caret in a tag") << int(T::Html) << "<div><a hr|ef=x>t</a></div>"
                                        << QStringList{"<a href=x>t</a>", "<div><a href=x>t</a></div>", "(none)"};
        QTest::newRow("an end tag closes what it encloses")
            << int(T::Html) << "<div><b>x|</div>" << QStringList{"x", "<b>x", "<div><b>x</div>", "(none)"};
        // In HTML br could hold no content; in XML it is an element like others, so the "a" in it
        // is the first step.
        QTest::newRow("XML keeps case and has no void elements")
            << int(T::Xml) << "<Item><br>a|</br></Item>"
            << QStringList{"a", "<br>a</br>", "<Item><br>a</br></Item>", "(none)"};
        // Goes from the declaration with its semicolon to the inside of the block, to the rule
        // with its selector, and then the same way through the @media block around it.
        QTest::newRow("style sheet: declaration, block, rule")
            << int(T::Css) << "@media print {\n  p, a { color: r|ed; margin: 0 }\n}"
            << QStringList{"color: red;",
                           " color: red; margin: 0 ",
                           "p, a { color: red; margin: 0 }",
                           "\n  p, a { color: red; margin: 0 }\n",
                           "@media print {\n  p, a { color: red; margin: 0 }\n}",
                           "(none)"};
        // The brace in the comment and the one in the string must not be paired with the real
        // ones. The last declaration ends at the block's end, having no semicolon.
        QTest::newRow("style sheet: last declaration, comments and strings")
            << int(T::Css) << "/* { */ a { content: \"}\"; marg|in: 0 }"
            << QStringList{"margin: 0", " content: \"}\"; margin: 0 ", "a { content: \"}\"; margin: 0 }", "(none)"};
        // In a script only brackets count: first what is between them, then the brackets too. The
        // ")" in the comment closes nothing, and the name f is not taken along.
        QTest::newRow("script brackets") << int(T::JavaScript) << "f(a, [1, 2|]) // )"
                                         << QStringList{"1, 2", "[1, 2]", "a, [1, 2]", "(a, [1, 2])", "(none)"};
        QTest::newRow("plain text has none") << int(T::PlainText) << "(a|)" << QStringList{"(none)"};
    }

    void selectOuter()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, steps);
        int from = int(text.indexOf('|'));
        text.remove(from, 1);
        int to = from;
        QStringList got;
        // Adds one entry in each pass, so it ends even after "(none)". A row that does not end in
        // "(none)" says nothing about the steps beyond its last.
        while (got.size() < steps.size()) {
            const auto s = Structure::outer(text, FileType::Type(type), from, to);
            if (!s) {
                got << "(none)";
                continue;
            }
            // The selection just made is the input of the next step, as when the command is
            // repeated.
            from = s->start;
            to = s->end;
            got << text.mid(from, to - from);
        }
        QCOMPARE(got, steps);
    }

    // Each region as the text of its first line; Fold All's marked with "*".
    void foldRegions_data()
    {
        using T = FileType::Type;
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("regions");
        // A region has to span lines: "<li>a" ends before its break and the p is on one line, so
        // neither is listed. Fold All leaves html and body open and takes what is directly in the
        // body, so the nested li is not marked.
        QTest::newRow("page") << int(T::Html)
                              << "<html>\n<body>\n<ul>\n<li>a\n<li>b\nc</li>\n</ul>\n<p>one line</p>\n<!-- a\nb -->\n"
                                 "<style>\np {}\n</style>\n<div><br>\n<img>\n</body>\n</html>"
                              << QStringList{"<html>", "<body>", "*<ul>", "<li>b", "*<!-- a", "*<style>", "*<div><br>"};
        // Without a body the outermost elements are the ones Fold All takes.
        QTest::newRow("no body: the top")
            << int(T::Html) << "<div>\n<p>x\n</div>\n<div>\n</div>" << QStringList{"*<div>", "*<div>"};
        // In a style sheet nested blocks are marked as well. A region starts at the selector,
        // after the indent, and the one-line rule for "a" gives none.
        QTest::newRow("style sheet") << int(T::Css)
                                     << "/* a\n b */\n@media print {\n  p {\n    margin: 0;\n  }\n  a { x: y }\n}\n"
                                     << QStringList{"*/* a", "*@media print {", "*p {"};
        // Regions that start on the same line are all listed, the outer one first. The braces in
        // the comment and in the string open or close nothing.
        QTest::newRow("script") << int(T::JavaScript) << "f({\n a: [\n1],\n b: 2 // }\n}, '{\\n');\n"
                                << QStringList{"*({", "*{", "*["};
    }

    void foldRegions()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, regions);
        const QVector<Folding::Region> all = Folding::regions(text, FileType::Type(type));
        const QVector<Folding::Region> folded = Folding::foldAll(text, FileType::Type(type));
        QStringList got;
        for (const Folding::Region &r : all) {
            const QString first = text.mid(r.start).section('\n', 0, 0);
            // Looks the region up by value in what foldAll returned, so both functions must
            // describe it identically.
            got << (folded.contains(r) ? "*" : "") + first;
        }
        QCOMPARE(got, regions);
    }

    // An edit at a place, as "at removed added"; the fold's text afterwards, or "open".
    void foldsFollowEdits_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected");
        // The fold is "<ul class=x>\n<li>a</li>\n</ul>" at offset 3 of "ab\n<ul class=x>\n<li>a</li>\n</ul>\nz".
        QTest::newRow("typed before") << 0 << 0 << "XY"
                                      << "<ul class=x>\n<li>a</li>\n</ul>";
        // Text typed exactly at the fold's start stays outside: the fold moves from 3 to 4 and
        // does not take in the "X".
        QTest::newRow("typed right before the tag") << 3 << 0 << "X"
                                                    << "<ul class=x>\n<li>a</li>\n</ul>";
        // Offset 13 is the "x" of the attribute. A start tag may change as long as its name stays,
        // and the fold grows by one character.
        QTest::newRow("attribute changed") << 13 << 1 << "yy"
                                           << "<ul class=yy>\n<li>a</li>\n</ul>";
        QTest::newRow("inside") << 20 << 1 << "bcd"
                                << "<ul class=x>\n<li>bcd</li>\n</ul>";
        QTest::newRow("typed right after") << 33 << 0 << "X"
                                           << "<ul class=x>\n<li>a</li>\n</ul>";
        QTest::newRow("removed after") << 34 << 1 << ""
                                       << "<ul class=x>\n<li>a</li>\n</ul>";
        // The insertion turns "<ul" into "<ull", which is another element, so the fold opens.
        QTest::newRow("name edited") << 5 << 0 << "l"
                                     << "open";
        QTest::newRow("start tag deleted") << 3 << 13 << ""
                                           << "open";
        QTest::newRow("end tag deleted") << 28 << 5 << ""
                                         << "open";
        QTest::newRow("all of it replaced") << 0 << 35 << "x"
                                            << "open";
    }

    void foldsFollowEdits()
    {
        QFETCH(int, at);
        QFETCH(int, removed);
        QFETCH(QString, added);
        QFETCH(QString, expected);
        QString text = "ab\n<ul class=x>\n<li>a</li>\n</ul>\nz";
        const QVector<Folding::Region> all = Folding::regions(text, FileType::Type::Html);
        // The li is on a single line, so the ul is the one region.
        QCOMPARE(all.size(), 1);
        Folding::Fold fold = Folding::foldOf(text, all.first());
        // follow is given the place and the two lengths but not the text, so it decides from what
        // foldOf recorded. It adjusts the fold's region itself, and false means that the fold has
        // to open.
        const bool kept = Folding::follow(fold, at, removed, int(added.size()));
        text.replace(at, removed, added);
        // The region is read from the text after the edit, so a start or length not carried along
        // shows up as wrong text.
        QCOMPARE(kept ? text.mid(fold.region.start, fold.region.size()) : QString("open"), expected);
    }
};

// Runs the tests without creating an application object, so they must not depend on an event loop.
// The moc include after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestMarkupEditing)
#include "tst_MarkupEditing.moc"
