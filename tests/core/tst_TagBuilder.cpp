/*
 * Tests the text builders that put tags, comments, lists and definition lists around a selection.
 * Each takes strings and returns a new one, with no state between calls, so the order of the tests
 * doesn't matter. Tag case follows a flag, while the selected text keeps its own case and line
 * breaks. The list tests run from tables, one row per shape of selection.
 */
#include "core/tags/ListBuilder.h"
#include "core/tags/TagBuilder.h"

#include <QtTest>

using namespace TagBuilder;
using namespace ListBuilder;

class TestTagBuilder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tagOperations()
    {
        QCOMPARE(wrapInTag(QStringLiteral("Hi"), QStringLiteral("b"), true), QStringLiteral("<B>Hi</B>"));
        QCOMPARE(wrapInTag(QStringLiteral("Hi"), QStringLiteral("b"), false), QStringLiteral("<b>Hi</b>"));
        // An empty selection still gives both tags, with nothing between them.
        QCOMPARE(wrapInTag(QString(), QStringLiteral("h1"), true), QStringLiteral("<H1></H1>"));
        QCOMPARE(insertOpenTag(QStringLiteral("para\r\ngraph"), QStringLiteral("p"), false),
                 QStringLiteral("<p>para\r\ngraph"));
        // The opening tag is passed with its attributes and the closing one by name alone. Upper
        // case applies to the attribute name as well.
        QCOMPARE(wrapInTagPair(QStringLiteral("x"), QStringLiteral("a href=\"#\""), QStringLiteral("a"), true),
                 QStringLiteral("<A HREF=\"#\">x</A>"));
        // The selection keeps its own case and its inner line breaks.
        QCOMPARE(wrapInTag(QStringLiteral("MiXeD\r\nline"), QStringLiteral("I"), false),
                 QStringLiteral("<i>MiXeD\r\nline</i>"));
        QCOMPARE(comment(QStringLiteral("Keep Case")), QStringLiteral("<!--Keep Case-->"));
        // The sequence goes in front of the selection. It is used as passed, and no semicolon is
        // added.
        QCOMPARE(escapeSequence(QStringLiteral("x"), QStringLiteral("&lt"), true), QStringLiteral("&LTx"));
    }

    void lists_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("listTag");
        QTest::addColumn<QString>("itemTag");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("expected");
        // Items get no closing tag. The breaks around the list tags are \r\n.
        QTest::newRow("three lines") << "alpha\r\nbeta\r\ngamma"
                                     << "ul"
                                     << "li" << true << "<UL>\r\n<LI>alpha\r\n<LI>beta\r\n<LI>gamma\r\n</UL>";
        // Even an empty selection gives one item, so there is a place to type.
        QTest::newRow("empty bulleted") << ""
                                        << "ul"
                                        << "li" << true << "<UL>\r\n<LI>\r\n</UL>";
        // An empty list tag leaves out the surrounding list and gives the items alone.
        QTest::newRow("empty item") << ""
                                    << ""
                                    << "li" << false << "<li>";
        // The text after the last break counts as a line although it is empty, so two lines and a
        // break give three items.
        QTest::newRow("trailing line break") << "a\r\nb\r\n"
                                             << "ol"
                                             << "li" << false << "<ol>\r\n<li>a\r\n<li>b\r\n<li>\r\n</ol>";
        QTest::newRow("one line options") << "  red  "
                                          << ""
                                          << "option" << false << "<option>red";
        // Blanks are cut from the two ends of the whole selection, not from each line: the middle
        // line keeps its own on both sides.
        QTest::newRow("blanks only at the edges") << "  a\r\n   b  \r\nc  "
                                                  << ""
                                                  << "li" << false << "<li>a\r\n<li>   b  \r\n<li>c";
        // Only blanks are cut at the ends; a leading tab stays.
        QTest::newRow("tab kept") << "\tx "
                                  << ""
                                  << "li" << false << "<li>\tx";
        QTest::newRow("select list") << "red\r\ngreen"
                                     << "select"
                                     << "option" << false << "<select>\r\n<option>red\r\n<option>green\r\n</select>";
        // Lines are also split at a bare \n, and that break is kept rather than turned into \r\n.
        QTest::newRow("bare LF") << "a\nb"
                                 << ""
                                 << "li" << true << "<LI>a\n<LI>b";
    }
    void lists()
    {
        QFETCH(QString, selection);
        QFETCH(QString, listTag);
        QFETCH(QString, itemTag);
        QFETCH(bool, upper);
        QFETCH(QString, expected);
        QCOMPARE(wrapInList(selection, listTag, itemTag, upper), expected);
    }

    void definitionLists_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("warn");
        // Lines alternate: the first of each pair becomes the term and the second its description.
        QTest::newRow("four lines") << "t1\r\nd1\r\nt2\r\nd2" << true
                                    << "<DL>\r\n<DT>t1\r\n<DD>d1\r\n<DT>t2\r\n<DD>d2\r\n</DL>" << false;
        QTest::newRow("two lines") << "t\r\nd" << false << "<dl>\r\n<dt>t\r\n<dd>d\r\n</dl>" << false;
        // The last term has no description. The list is still built, and the flag reports the odd
        // number of lines.
        QTest::newRow("three lines") << "t1\r\nd1\r\nt2" << true << "<DL>\r\n<DT>t1\r\n<DD>d1\r\n<DT>t2\r\n</DL>"
                                     << true;
        QTest::newRow("one line") << " t " << false << "<dl>\r\n<dt>t\r\n</dl>" << true;
        // An empty selection counts as one line, so it gives a lone term and sets the flag too.
        QTest::newRow("empty") << "" << true << "<DL>\r\n<DT>\r\n</DL>" << true;
    }
    void definitionLists()
    {
        QFETCH(QString, selection);
        QFETCH(bool, upper);
        QFETCH(QString, expected);
        QFETCH(bool, warn);
        // The result carries the text and the flag together, so a caller can insert the list and
        // still warn.
        const auto dl = wrapInDefinitionList(selection, upper);
        QCOMPARE(dl.text, expected);
        QCOMPARE(dl.mismatch, warn);
    }
};

// Runs without an application object, which is enough here because the builders only work on
// strings.
QTEST_APPLESS_MAIN(TestTagBuilder)
#include "tst_TagBuilder.moc"
