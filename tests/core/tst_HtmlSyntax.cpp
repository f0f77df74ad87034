/*
 * Checks how markup and code are split into coloured spans, how tags find their partners, and how
 * overlong lines are cut. For the lexers, kindsOf runs a text line by line, hands the end state of
 * one line to the next, and turns the spans into one letter per character, which the tables
 * compare with a string of equal length. For tags, a | in the row marks the caret and is taken out
 * before the search. The cutting tests check rules that the pieces must keep, not fixed positions,
 * apart from one tiny case.
 */
#include "core/documents/LineCuts.h"
#include "core/syntax/HtmlLexer.h"
#include "core/syntax/Lexers.h"
#include "core/syntax/TagMatcher.h"

#include <QtTest>

using HtmlLexer::Kind;

namespace {

// One letter per character, so a table row reads like the markup it describes.
char letter(Kind k)
{
    // There is no default label, so compilers can warn when a new Kind has no letter.
    switch (k) {
    case Kind::Text:
        return '.';
    case Kind::Tag:
        return 'T';
    case Kind::Attribute:
        return 'a';
    case Kind::Value:
        return 'v';
    case Kind::Comment:
        return 'c';
    case Kind::Reference:
        return 'r';
    case Kind::Declaration:
        return 'd';
    case Kind::Script:
        return 's';
    case Kind::Style:
        return 'y';
    case Kind::CodeString:
        return 'q';
    case Kind::CodeComment:
        return 'm';
    case Kind::CodeKeyword:
        return 'k';
    }
    // Reached for a value outside the enum. No expected string contains a question mark, so such a
    // span fails its row.
    return '?';
}

// Lexes the lines in order, each from the state the one before ended in.
QString kindsOf(const QString &text, const Lexers::Lexer &lexer = Lexers::forType(FileType::Type::Html))
{
    QString out;
    HtmlLexer::State state = HtmlLexer::Start;
    // The line breaks are removed here, so the lexer never sees them and a construct can go on
    // over lines through the state alone.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int l = 0; l < lines.size(); ++l) {
        QVector<HtmlLexer::Span> spans;
        const HtmlLexer::State next = lexer.lexLine(lines[l], state, spans);
        // lexLine and stateAfter must reach the same end state. If they differ, the message is
        // returned in place of the letters, so the comparison fails and shows the line.
        if (next != lexer.stateAfter(lines[l], state))
            return QStringLiteral("stateAfter differs on line %1").arg(l + 1);
        // Characters that no span covers stay blank. The expected strings hold no blanks, so a gap
        // between spans fails the row.
        QString row(lines[l].size(), QLatin1Char(' '));
        for (const auto &s : spans)
            for (int i = s.start; i < s.start + s.length; ++i)
                row[i] = QLatin1Char(letter(s.kind));
        out += row;
        // The break is put back between lines, which keeps the letters aligned with the input.
        if (l + 1 < lines.size())
            out += QLatin1Char('\n');
        state = next;
    }
    return out;
}

} // namespace

class TestHtmlSyntax : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kinds_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("tag and text") << "<p>Hi</p>"
                                      << "TTT..TTTT";
        QTest::newRow("upper case") << "<P>Hi</P>"
                                    << "TTT..TTTT";
        // The equals sign belongs to the attribute, the quotes to the value, and the blanks
        // between attributes to the tag.
        QTest::newRow("attributes") << R"(<a href="x" id='y' n=3 hidden>)"
                                    << "TTTaaaaavvvTaaavvvTaavTaaaaaaT";
        QTest::newRow("self-closing") << "<br/>x"
                                      << "TTTTT.";
        // Named, decimal and hexadecimal references are recognised up to the semicolon. "&x"
        // without one and "&;" without a name stay text.
        QTest::newRow("references") << "a&amp;b&#160;&#xA0;&x&;"
                                    << ".rrrrr.rrrrrrrrrrrr....";
        QTest::newRow("comment over lines") << "a<!-- x\ny -->b"
                                            << ".cccccc\nccccc.";
        QTest::newRow("markup inside a comment") << "<!-- <b> -->"
                                                 << "cccccccccccc";
        QTest::newRow("doctype") << "<!DOCTYPE html>x"
                                 << "ddddddddddddddd.";
        QTest::newRow("processing instruction") << "<?xml v?>"
                                                << "ddddddddd";
        // A < followed by a blank or a digit opens no tag.
        QTest::newRow("not a tag") << "a < b <3"
                                   << "........";
        QTest::newRow("quote across lines") << "<a title=\"x\ny\">z"
                                            << "TTTaaaaaavv\nvvT.";
        // Within an open quote the > does not end the tag, and the state carries the quote into
        // the next line, so "<p>" there is still value.
        QTest::newRow("unclosed quote colours to the end") << "<a b=\"x>\n<p>"
                                                           << "TTTaavvv\nvvv";
        QTest::newRow("tag across lines") << "<a\nhref=x>"
                                          << "TT\naaaaavT";
        // The "<p>" within the string is no tag. In script content, just the closing script tag
        // returns to markup.
        QTest::newRow("script") << "<script>if (a) \"<p>\"; // c\n</script>"
                                << "TTTTTTTTkksssssqqqqqssmmmm\nTTTTTTTTT";
        QTest::newRow("script comment over lines") << "<script>/* a\nb */x</script>"
                                                   << "TTTTTTTTmmmm\nmmmmsTTTTTTTTT";
        // The closing tag wins over the open quote, as in browsers, and the b behind it is text
        // again.
        QTest::newRow("closing tag ends script inside a string") << "<script>'</script>b"
                                                                 << "TTTTTTTTqTTTTTTTTT.";
        // Seven of the first eight T belong to the tag, and the eighth is the selector p. The
        // element name is matched without regard to case.
        QTest::newRow("style") << "<STYLE>p{x:'a'}/*c*/</STYLE>"
                               << "TTTTTTTTyayqqqymmmmmTTTTTTTT";
        // Code inside a page is coloured in its own language, its plain text in the element's colour.
        QTest::newRow("style attribute as declarations") << R"(<p style="color:red; x" id=a>)"
                                                         << "TTTaaaaaavaaaaavvvvvvavTaaavT";
        // The state has to keep both the open quote and the place within the declaration, so that
        // b on the next line is still a value.
        QTest::newRow("style attribute over lines") << "<p style='a:\nb'>"
                                                    << "TTTaaaaaavav\nvvT";
        QTest::newRow("unquoted style attribute") << "<p style=a:b>"
                                                  << "TTTaaaaaaavvT";
        // A block opened by @media holds rules, so a is a selector there and not a property. The
        // state carries this over the line break.
        QTest::newRow("style rules over lines") << "<style>@media x {\n a { b: c } }</style>"
                                                << "TTTTTTTkkkkkkyvyy\nyTyyyayyvyyyyTTTTTTTT";
        // At the start of the code a slash opens a regular expression, as there is no value before
        // it to divide.
        QTest::newRow("module script") << "<script type=module>/a/.x</script>"
                                       << "TTTTTTTTaaaaavvvvvvTqqqssTTTTTTTTT";
        // The type attribute picks the language. Under JSON the string before the colon is
        // coloured as a key.
        QTest::newRow("json script") << "<script type='application/ld+json'>{\"a\": 1}</script>"
                                     << "TTTTTTTTaaaaavvvvvvvvvvvvvvvvvvvvvTsaaassvsTTTTTTTTT";
        // With a type that is neither script nor JSON the content gets one colour, and "if" and
        // the quotes mean nothing.
        QTest::newRow("template script is plain") << "<script type=\"text/x-tmpl\">if 'a'</script>"
                                                  << "TTTTTTTTaaaaavvvvvvvvvvvvvTssssssTTTTTTTTT";
        // The state remembers the open template literal over the break. Within ${ } ordinary code
        // applies, and the backtick in the comment opens nothing.
        QTest::newRow("script state over lines") << "<script>x = `a\n${1}` // `</script>"
                                                 << "TTTTTTTTssssqq\nssvsqsmmmmTTTTTTTTT";
        QTest::newRow("closing script tag opens no script") << "</script>if"
                                                            << "TTTTTTTTT..";
        QTest::newRow("self-closed script opens none") << "<script/>if"
                                                       << "TTTTTTTTT..";
    }
    // The site's other languages, in the same letters: selectors T, properties a,
    // values and numbers v, strings q, comments m, keywords and at-rules k.
    void codeKinds_data()
    {
        // The file type travels as an int and is cast back to the enum in codeKinds.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kinds");
        const int css = int(FileType::Type::Css);
        const int js = int(FileType::Type::JavaScript);
        const int json = int(FileType::Type::Json);
        QTest::newRow("css rule") << css << "ul.nav > li { color: #fff !important; }"
                                  << "TTTTTT.T.TT...aaaaa..vvvv.kkkkkkkkkk...";
        // The semicolon and the brace within the string end neither the declaration nor the rule.
        QTest::newRow("css comment over lines, string") << css << "/* a\nb */ a::after{content:'x;}'}"
                                                        << "mmmm\nmmmm.TTTTTTTT.aaaaaaa.qqqqq.";
        QTest::newRow("css declarations over lines") << css << "p {\n  margin: 0 auto;\n}\nh1{}"
                                                     << "T..\n..aaaaaa..v.vvvv.\n.\nTT..";
        QTest::newRow("css @media holds rules") << css << "@media screen {\n a { b: c } }"
                                                << "kkkkkk.vvvvvv..\n.T...a..v....";
        // An at-rule without a block ends at the semicolon, so body is a selector again.
        QTest::newRow("css @import ends at ;") << css << "@import url(x.css);\nbody{}"
                                               << "kkkkkkk.vvv.vvvvv..\nTTTT..";
        QTest::newRow("css custom property") << css << ":root{--gap:4px}"
                                             << "TTTTT.aaaaa.vvv.";
        QTest::newRow("js keywords, strings, comments") << js << "if (a < d) return 'x'; // c"
                                                        << "kk.........kkkkkk.qqq..mmmm";
        // A slash after a value divides, while one after = opens a regular expression. Neither the
        // escaped slash nor the one in brackets ends it, and the flag g is part of it.
        QTest::newRow("js regular expression or division") << js << "x = a / 2 / b; y = /a\\/b[/]/g.test(s)"
                                                           << "........v..........qqqqqqqqqq........";
        // A template within ${ } of another has to be tracked by depth: after "}" the outer one
        // goes on, even over the line break.
        QTest::newRow("js template over lines") << js << "`a ${b + `c`} d\ne` + 1"
                                                << "qqq......qqq.qq\nqq...v";
        QTest::newRow("js block comment over lines") << js << "/* a\nb */ new X"
                                                     << "mmmm\nmmmm.kkk..";
        QTest::newRow("js property named like a keyword") << js << "a.new.if"
                                                          << "........";
        // PHP blocks: delimiters d, variables a, the rest of the code s.
        const int php = int(FileType::Type::Php);
        QTest::newRow("php block in text") << php << R"(a<?php if ($x) echo "y"; ?>b)"
                                           << ".dddddskkssaasskkkksqqqssdd.";
        // The closing ?> ends the block even within a line comment, so the x is text again.
        QTest::newRow("php line comment ends at ?>") << php << "<?= $a // c ?>x"
                                                     << "dddsaasmmmmmdd.";
        // The block stays open to the end, so "<p>" counts as code and not as a tag.
        QTest::newRow("php string over lines, block left open") << php << "<?php $s = 'a\nb'; <p>"
                                                                << "dddddsaasssqq\nqqsssss";
        // After the block the lexer returns to the script it interrupted. "<?xml" opens no PHP
        // block and is coloured as one declaration.
        QTest::newRow("php in a script, xml declaration") << php << "<script>a=<?= 1 ?>;</script><?xml?>"
                                                          << "TTTTTTTTssdddsvsddsTTTTTTTTTddddddd";
        // Strings are keys or values depending on their place, and a number includes its sign and
        // exponent.
        QTest::newRow("json") << json << R"({"k": "v", "n": -1.5e3, "t": [true, null]})"
                              << ".aaa..qqq..aaa..vvvvvv..aaa...kkkk..kkkk..";
    }
    void codeKinds()
    {
        QFETCH(int, type);
        QFETCH(QString, code);
        QFETCH(QString, kinds);
        QCOMPARE(kindsOf(code, Lexers::forType(FileType::Type(type))), kinds);
    }

    void kinds()
    {
        QFETCH(QString, markup);
        QFETCH(QString, kinds);
        QCOMPARE(kindsOf(markup), kinds);
    }

    void anEditOnlyReachesLinesWhoseStateChanges()
    {
        // Opening a comment changes what every later line starts in; closing it
        // gives the states of the original back.
        const QStringList lines{QStringLiteral("<p>a</p>"), QStringLiteral("<b>c</b>"), QStringLiteral("d")};
        // Collects the state after each line, so an entry is also the state in which the next line
        // starts.
        auto statesOf = [](const QStringList &ls) {
            QVector<HtmlLexer::State> states;
            HtmlLexer::State s = HtmlLexer::Start;
            for (const auto &l : ls)
                states << (s = HtmlLexer::stateAfter(l, s));
            return states;
        };
        const auto before = statesOf(lines);
        QStringList opened = lines;
        opened[0] = QStringLiteral("<!--<p>a</p>");
        const auto during = statesOf(opened);
        QVERIFY(during[1] != before[1] && during[2] != before[2]);
        opened[2] = QStringLiteral("d-->");
        // Once the comment is closed, the end state equals the original one, and lines below need
        // no new pass.
        QCOMPARE(statesOf(opened).last(), before.last());
    }

    void matchingTags_data()
    {
        QTest::addColumn<QString>("markup"); // | marks the caret
        QTest::addColumn<int>("here");
        QTest::addColumn<int>("partner"); // -1: none
        QTest::newRow("opening") << "<d|iv>x</div>" << 0 << 6;
        QTest::newRow("closing") << "<div>x</di|v>" << 6 << 0;
        // A caret directly behind the name still counts as in it.
        QTest::newRow("caret after the name") << "<b|>x</b>" << 0 << 4;
        // The inner pair is skipped by counting: 5 + 5 + 6 = 16 is where the outer end tag starts.
        QTest::newRow("nested same name") << "<div><div></div></d|iv>" << 16 << 0;
        QTest::newRow("nested from outside") << "<d|iv><div></div></div>" << 0 << 16;
        QTest::newRow("other names between") << "<ul><li>a<li>b</u|l>" << 14 << 0;
        QTest::newRow("letter case") << "<TABLE|></table>" << 0 << 7;
        // Tags of other names are ignored even when they overlap, so the unclosed <i> does not
        // stop the search.
        QTest::newRow("mismatched inner") << "<b|><i></b></i>" << 0 << 6;
        // Void elements have no partner, even if an end tag is written.
        QTest::newRow("void") << "<b|r>x</br>" << -1 << -1;
        QTest::newRow("end tag of a void element") << "<br>x</b|r>" << -1 << -1;
        QTest::newRow("void img") << "<im|g src=a>" << -1 << -1;
        // A tag written self-closed has no partner and must not take the end tag of the pair
        // behind it.
        QTest::newRow("self-closed") << "<di|v/><div></div>" << -1 << -1;
        QTest::newRow("no partner") << "<p|>text" << -1 << -1;
        QTest::newRow("not in a name") << "<p>te|xt</p>" << -1 << -1;
        QTest::newRow("attribute") << "<p cl|ass=a></p>" << -1 << -1;
        // The first </p> lies in a comment of 13 characters, so the partner starts at 3 + 13 = 16.
        QTest::newRow("commented partner skipped") << "<p|><!-- </p> --></p>" << 0 << 16;
        QTest::newRow("script text skipped") << "<div|><script>'</div>'</script></div>" << 0 << 30;
        QTest::newRow("end tag written self-closed") << "<p|>x</p/>" << 0 << 4;
        QTest::newRow("from an end tag written self-closed") << "<p>x</|p/>" << 4 << 0;
        QTest::newRow("tag in a comment") << "<!-- <b|> --></b>" << -1 << -1;
        QTest::newRow("end tag in a comment") << "<b><!-- </b|> -->" << -1 << -1;
        // The script is never closed, so the </h> is script text and has no partner.
        QTest::newRow("tag in an unclosed script") << "<h><script></h|>" << -1 << -1;
    }
    void matchingTags()
    {
        QFETCH(QString, markup);
        QFETCH(int, here);
        QFETCH(int, partner);
        // The marker's index is also the caret's offset once the marker is gone. The expected
        // positions count without it.
        const int caret = int(markup.indexOf(QLatin1Char('|')));
        markup.remove(caret, 1);
        const auto pair = TagMatcher::find(markup, caret);
        // The presence is compared first, and a mismatch ends the test. A row that expects no
        // partner then skips the checks below.
        QCOMPARE(pair.has_value(), partner >= 0);
        if (pair) {
            QCOMPARE(pair->here.start, here);
            QCOMPARE(pair->partner.start, partner);
        }
    }

    void longLinesAreCutIntoPiecesThatKeepEveryCharacter_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("atTagEnds"); // every cut falls after a ">"
        QString tags;
        while (tags.size() < 20000)
            tags += QStringLiteral("<td class=\"c\">cell</td>");
        QString pairs; // surrogate pairs all the way: no cut may fall inside one
        // Characters are added in pairs of UTF-16 units, so the text ends at 9002 units and every
        // odd index lies within a pair.
        while (pairs.size() < 9001)
            pairs += QString::fromUcs4(U"\U0001F600");
        QTest::newRow("markup") << tags << true;
        QTest::newRow("no place to prefer") << QString(10000, QLatin1Char('x')) << false;
        QTest::newRow("surrogate pairs") << pairs << false;
        // The CR stands at index 1499 and the LF at 1500, so a cut at 1500 would part them.
        QTest::newRow("CR LF at the cut")
            << QString(1499, QLatin1Char('x')) + QStringLiteral("\r\n") + QString(5000, QLatin1Char('y')) << false;
    }
    void longLinesAreCutIntoPiecesThatKeepEveryCharacter()
    {
        QFETCH(QString, line);
        QFETCH(bool, atTagEnds);
        const QVector<int> cuts = LineCuts::cuts(line);
        QVERIFY(!cuts.isEmpty());
        int from = 0;
        for (int cut : cuts) {
            // Cuts must rise strictly from above 0. This rules out empty pieces and makes the
            // character before the cut, read below, exist.
            QVERIFY(cut > from);
            QVERIFY(cut - from <= LineCuts::LongLine);
            QVERIFY(!line[cut].isLowSurrogate());
            QVERIFY(!(line[cut - 1] == QLatin1Char('\r') && line[cut] == QLatin1Char('\n')));
            if (atTagEnds)
                QCOMPARE(line[cut - 1], QLatin1Char('>'));
            from = cut;
        }
        // The rest behind the last cut is a piece too, and the loop has not measured it.
        QVERIFY(line.size() - from <= LineCuts::LongLine);
        // A line of exactly LongLine characters is left whole.
        QVERIFY(LineCuts::cuts(line.left(LineCuts::LongLine)).isEmpty());
    }

    void theSearchGivesUpBeyondItsLimit()
    {
        const QString far = QStringLiteral("<div>") + QString(5000, QLatin1Char('x')) + QStringLiteral("</div>");
        QVERIFY(TagMatcher::find(far, 2, 10000));
        // The partner lies about 5000 characters away, beyond the limit of 1000. The next check
        // does the same backwards, from the end tag.
        QVERIFY(!TagMatcher::find(far, 2, 1000));
        QVERIFY(!TagMatcher::find(far, int(far.size()) - 3, 1000));
        // The window ends inside "</pp": it is no "</p".
        QVERIFY(!TagMatcher::find(QStringLiteral("<p>xxxxxxxxxx</pp></p>"), 1, 15));
    }

    void tinyPiecesStillMoveOn()
    {
        QString pairs;
        for (int i = 0; i < 8; ++i)
            pairs += QString::fromUcs4(U"\U0001F600");
        // A piece size of 1 cannot hold a two-unit character, so each piece takes 2 units instead.
        // Eight pairs give seven cuts, and there is none at the end, 16.
        const QVector<int> cuts = LineCuts::cuts(pairs, 1, 1);
        QCOMPARE(cuts, (QVector<int>{2, 4, 6, 8, 10, 12, 14}));
    }
};

// This main creates a QCoreApplication without any GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestHtmlSyntax)
#include "tst_HtmlSyntax.moc"
