#include "core/check/PreviewMap.h"

#include <QtTest>

class TestPreviewMap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // "|" is the caret; the element it is in, as "name#n" (the n-th start tag written), or "-".
    void elementAtTheCaret_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("element");
        QTest::newRow("text of a paragraph") << "<body><p>One</p><p>T|wo</p></body>"
                                             << "p#2";
        QTest::newRow("in a start tag") << "<body><p class=\"a|\">One</p></body>"
                                        << "p#1";
        QTest::newRow("between siblings") << "<ul><li>a</li>|<li>b</li></ul>"
                                          << "ul#0";
        QTest::newRow("a p closed by a block") << "<div><p>on|e<div>two</div></div>"
                                               << "p#1";
        QTest::newRow("after the p a block closed") << "<div><p>one<ul><li>x</li></ul>|</div>"
                                                    << "div#0";
        QTest::newRow("li closed by its sibling") << "<ul><li>|a<li>b</ul>"
                                                  << "li#1";
        QTest::newRow("a table's rows, no tbody written") << "<table><tr><td>a<td>|b</table>"
                                                          << "td#3";
        QTest::newRow("a picture") << "<p>x<img src=\"|a.png\">y</p>"
                                   << "img#1";
        QTest::newRow("after a picture") << "<p>x<img src=\"a.png\">|y</p>"
                                         << "p#0";
        QTest::newRow("markup in a script is none") << "<div><script>var s = '<b>|';</script></div>"
                                                    << "script#1";
        QTest::newRow("after the script") << "<div><script>'<b>'</script><i>|</i></div>"
                                          << "i#2";
        QTest::newRow("comments make none") << "<div><!-- <p> --><em>|</em></div>"
                                            << "em#1";
        QTest::newRow("outside every element") << "<p>a</p>|"
                                               << "-";
    }
    void elementAtTheCaret()
    {
        QFETCH(QString, marked);
        QFETCH(QString, element);
        const int caret = int(marked.indexOf('|'));
        QString page = marked;
        page.remove(caret, 1);
        const PreviewMap map(page);
        const int i = map.elementAt(caret);
        QCOMPARE(i < 0 ? QString("-") : map.names().value(i) + "#" + QString::number(i), element);
        // Each element's own start tag leads back to it, and its name is where it says.
        for (int k = 0; k < map.count(); ++k) {
            QCOMPARE(map.elementAt(map.nameStartOf(k)), k);
            QCOMPARE(page.mid(map.nameStartOf(k), map.nameEndOf(k) - map.nameStartOf(k)).toLower(), map.names()[k]);
            QCOMPARE(page[map.startOf(k)], QChar('<'));
        }
    }

    void namesInSourceOrder()
    {
        const PreviewMap map(
            u"<!DOCTYPE html><HTML><Body><table><tr><td>x</td></tr></table><svg><circle/></svg></body>");
        QCOMPARE(map.names(), QStringList({"html", "body", "table", "tr", "td", "svg", "circle"}));
        QCOMPARE(map.startOf(99), -1);
        QCOMPARE(PreviewMap().elementAt(3), -1);
    }
};

QTEST_APPLESS_MAIN(TestPreviewMap)
#include "tst_PreviewMap.moc"
