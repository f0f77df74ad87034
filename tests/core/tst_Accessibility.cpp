/*
 * Runs the accessibility check over small HTML texts and compares what it reports with the lines
 * expected. One data-driven test feeds texts that break a rule, and another feeds texts that break
 * none. Both read the result through the same helper, which turns the problems into strings of
 * place and message.
 */
#include "core/check/Accessibility.h"

#include <QtTest>

namespace {

// A whole page around a body, so the page-wide rules hold.
QString page(const QString &body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head><title>T</title></head>\n<body>\n" + body
           + "\n</body>\n</html>\n";
}

QStringList found(const QString &text)
{
    // The order of the problems is kept, so the comparisons cover their order and number as well
    // as place and wording.
    QStringList out;
    for (const PageProblems::Problem &p : Accessibility::check(text))
        out << QString("%1:%2 %3").arg(p.line).arg(p.column).arg(p.message);
    return out;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One fixture a rule that must warn, at the element's place (line 5 is the body's first).
    void eachRuleWarns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("img without alt") << page("<p>x <img src=a.png></p>")
                                         << QStringList{"5:6 The image has no alt text (WCAG 1.1.1)"};
        // A placeholder does not count as a label. The last two fields share a line: the textarea
        // starts at column 18, after the 17 characters of the empty select.
        QTest::newRow("fields without a label")
            << page("<input name=q placeholder=\"Search\">\n<select></select><textarea></textarea>")
            << QStringList{"5:1 The form field has no label: <input> (WCAG 4.1.2)",
                           "6:1 The form field has no label: <select> (WCAG 4.1.2)",
                           "6:18 The form field has no label: <textarea> (WCAG 4.1.2)"};
        QTest::newRow("html without lang")
            << "<html><head><title>T</title></head></html>"
            << QStringList{"1:1 The page does not name its language: <html> has no lang (WCAG 3.1.1)"};
        // An image with an empty alt gives its link no text, and blanks around an empty icon give
        // the button none.
        QTest::newRow("a link and a button with nothing to hear")
            << page("<a href=\"/\"><img src=logo.png alt=\"\"></a> <button> <i class=icon></i> </button>")
            << QStringList{"5:1 The link has no text a reader would hear (WCAG 2.4.4)",
                           "5:43 The button has no text a reader would hear (WCAG 4.1.2)"};
        // The step from level 2 to 4 is reported, while going back from 4 to 3 is no skip.
        QTest::newRow("a heading level skipped")
            << page("<h1>A</h1><h2>B</h2><h4>C</h4><h3>D</h3>")
            << QStringList{"5:21 The heading skips a level: <h4> after <h2> (WCAG 1.3.1)"};
        // The place is that of the id attribute, not of its element: the second paragraph starts
        // at column 16 and its id at 27.
        QTest::newRow("an id used twice, at the second")
            << page("<p id=\"x\">a</p><p class=y id=\"x\">b</p>")
            << QStringList{"5:27 The id is used by an earlier element too: \"x\" (WCAG 4.1.1)"};
        QTest::newRow("no title, on head") << "<html lang=en>\n<head><meta charset=utf-8></head><body>x</body></html>"
                                           << QStringList{"2:1 The page has no title (WCAG 2.4.2)"};
        QTest::newRow("no title nor head, on line 1")
            << "<html lang=en><body>x</body></html>" << QStringList{"1:1 The page has no title (WCAG 2.4.2)"};
        // The character reference stands for a space, so a title made of blanks counts as empty.
        QTest::newRow("an empty title") << "<html lang=en><head><title> &#32; </title></head></html>"
                                        << QStringList{"1:21 The page's title is empty (WCAG 2.4.2)"};
        QTest::newRow("iframe without title")
            << page("<iframe src=map.html></iframe>") << QStringList{"5:1 The frame has no title (WCAG 4.1.2)"};
    }
    void eachRuleWarns()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, warnings);
        QCOMPARE(found(text), warnings);
    }

    // Everything done right, and what only looks wrong: no warning.
    void aCleanPageHasNone()
    {
        // Holds cases close to a warning: climbing from level 3 to 2, hidden and submit inputs, an
        // anchor with a name but no href, and images inside a comment or a script's string.
        const QString body = "<h1>Title</h1><h2>Part</h2><h3>Sub</h3><h2>Next</h2><h1>Again</h1>\n"
                             "<img src=a.png alt=\"\"><img src=b.png alt=\"A dog\">\n"
                             "<label for=q>Search</label><input id=q><label>Name <input name=n></label>\n"
                             "<input aria-label=\"Code\"><input title=\"Year\"><input type=hidden name=t>"
                             "<input type=submit><select aria-labelledby=s></select>\n"
                             "<a href=\"/\"><img src=logo.png alt=\"Home\"></a><a href=x>Read &amp; more</a>"
                             "<a name=anchor></a><a href=y aria-label=\"Close\"></a>\n"
                             "<button>Send</button><button aria-label=\"Menu\"><svg></svg></button>\n"
                             "<iframe title=\"Map\" src=m.html></iframe>\n"
                             "<!-- <img src=c.png> --><script>document.write('<img src=d.png>')</script>\n"
                             "<p id=a>1</p><p id=b>2</p>";
        QCOMPARE(found(page(body)), QStringList());
        // A piece of a page that another includes is no page: it needs no title or language.
        QCOMPARE(found("<nav><a href=\"/\">Home</a></nav>"), QStringList());
    }
};

QTEST_APPLESS_MAIN(TestAccessibility)
#include "tst_Accessibility.moc"
