/*
 * Checks how a place in the page source is matched to an element and how an edit becomes a small
 * update of a page already shown. Elements are numbered from 0 in the order their start tags are
 * written, and the tests use that number as the element's identity. PreviewMap reads a page once
 * and answers from offsets; PreviewMap::patch compares a shown page with the new text and returns
 * either an element whose content is to be replaced or nothing. The tests write both answers as
 * short strings, so that a failing row can be read at a glance.
 */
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
        // The numbers are body 0, first p 1 and second p 2.
        QTest::newRow("text of a paragraph") << "<body><p>One</p><p>T|wo</p></body>"
                                             << "p#2";
        QTest::newRow("in a start tag") << "<body><p class=\"a|\">One</p></body>"
                                        << "p#1";
        // The caret is right before the second li's "<". An element begins only after that place,
        // so the answer is the ul around it.
        QTest::newRow("between siblings") << "<ul><li>a</li>|<li>b</li></ul>"
                                          << "ul#0";
        QTest::newRow("a p closed by a block") << "<div><p>on|e<div>two</div></div>"
                                               << "p#1";
        // The ul closed the p although no </p> is written, so after </ul> the caret is back in the
        // div.
        QTest::newRow("after the p a block closed") << "<div><p>one<ul><li>x</li></ul>|</div>"
                                                    << "div#0";
        QTest::newRow("li closed by its sibling") << "<ul><li>|a<li>b</ul>"
                                                  << "li#1";
        // A browser adds a tbody here, but only written tags are counted: table 0, tr 1 and the
        // cells 2 and 3.
        QTest::newRow("a table's rows, no tbody written") << "<table><tr><td>a<td>|b</table>"
                                                          << "td#3";
        QTest::newRow("a picture") << "<p>x<img src=\"|a.png\">y</p>"
                                   << "img#1";
        // An img ends with its own tag, so the text after it belongs to the p.
        QTest::newRow("after a picture") << "<p>x<img src=\"a.png\">|y</p>"
                                         << "p#0";
        QTest::newRow("markup in a script is none") << "<div><script>var s = '<b>|';</script></div>"
                                                    << "script#1";
        // The "<b>" in the script's string gets no number, which leaves 2 for the i. Counting it
        // would shift all later elements.
        QTest::newRow("after the script") << "<div><script>'<b>'</script><i>|</i></div>"
                                          << "i#2";
        QTest::newRow("comments make none") << "<div><!-- <p> --><em>|</em></div>"
                                            << "em#1";
        // After the last end tag there is no element, and elementAt returns a negative number,
        // written here as "-".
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
        // Name and number are compared together, so a right name with a shifted number fails too.
        QCOMPARE(i < 0 ? QString("-") : map.names().value(i) + "#" + QString::number(i), element);
        // Each element's own start tag leads back to it, and its name is where it says.
        for (int k = 0; k < map.count(); ++k) {
            // The name starts one character after the "<", which is already inside the element, so
            // looking it up has to give the same number again.
            QCOMPARE(map.elementAt(map.nameStartOf(k)), k);
            // names() holds lower-case names while the page keeps its own case, hence the
            // toLower().
            QCOMPARE(page.mid(map.nameStartOf(k), map.nameEndOf(k) - map.nameStartOf(k)).toLower(), map.names()[k]);
            QCOMPARE(page[map.startOf(k)], QChar('<'));
        }
    }

    void namesInSourceOrder()
    {
        const PreviewMap map(
            u"<!DOCTYPE html><HTML><Body><table><tr><td>x</td></tr></table><svg><circle/></svg></body>");
        // The doctype is not an element, a self-closed circle is, and a tbody that is not written
        // does not appear.
        QCOMPARE(map.names(), QStringList({"html", "body", "table", "tr", "td", "svg", "circle"}));
        // A number without an element gives -1, and so does a lookup in a map made from no page.
        QCOMPARE(map.startOf(99), -1);
        QCOMPARE(PreviewMap().elementAt(3), -1);
    }

    // What a shown page needs to show an edit: "name#n removed [content] names", or "load" for a fresh load.
    void patchesOfEdits_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("patch");
        // The number after the name is how many elements inside it the new content replaces. Here
        // there are none, and as the content brings no tags the list of names at the end is empty.
        QTest::newRow("text typed in a paragraph") << "<body><p>One</p><p>Tw</p></body>"
                                                   << "<body><p>One</p><p>Two</p></body>"
                                                   << "p#2 0 [Two] ";
        QTest::newRow("text taken out") << "<body><p>Tw</p></body>"
                                        << "<body><p></p></body>"
                                        << "p#1 0 [] ";
        // Replacing the content of the p could not change its own start tag, so the div around it
        // takes the edit: one old p goes, one new p comes.
        QTest::newRow("an attribute edited: its parent's content") << "<body><div><p class=\"a\">x</p></div></body>"
                                                                   << "<body><div><p class=\"ab\">x</p></div></body>"
                                                                   << "div#1 1 [<p class=\"ab\">x</p>] p";
        QTest::newRow("an item added") << "<ul><li>a</li></ul>"
                                       << "<ul><li>a</li><li>b</li></ul>"
                                       << "ul#0 1 [<li>a</li><li>b</li>] li,li";
        // No single p covers both changes, so the smallest element around them, the body, gets new
        // content in place of its two elements.
        QTest::newRow("both siblings changed") << "<body><p>a</p><p>b</p></body>"
                                               << "<body><p>ax</p><p>bx</p></body>"
                                               << "body#0 2 [<p>ax</p><p>bx</p>] p,p";
        // Ended by what follows it, not by its own end tag: its parent takes the change.
        QTest::newRow("an implied end") << "<ul><li>a<li>b</ul><p>c</p>"
                                        << "<ul><li>a<li>bc</ul><p>c</p>"
                                        << "ul#0 2 [<li>a<li>bc] li,li";
        // Neither the p nor the body has an end tag, so nothing encloses the change with a certain
        // end, and the page is loaded afresh.
        QTest::newRow("no end but the text's") << "<body><p>a"
                                               << "<body><p>ab"
                                               << "load";
        // The content is source text, with the entity still encoded as in the page.
        QTest::newRow("the title") << "<html><head><title>A</title></head><body></body></html>"
                                   << "<html><head><title>A &amp; B</title></head><body></body></html>"
                                   << "title#2 0 [A &amp; B] ";
        QTest::newRow("a style's rules") << "<head><style>p { }</style></head>"
                                         << "<head><style>p { x }</style></head>"
                                         << "style#1 0 [p { x }] ";
        // Tags in a textarea are text, so the "<script>" is not listed as a name and does not
        // force a load, unlike a real script.
        QTest::newRow("markup in a textarea is text") << "<body><textarea>a</textarea></body>"
                                                      << "<body><textarea>a<script></textarea></body>"
                                                      << "textarea#1 0 [a<script>] ";
        // An element whose end moves leaves the change to its parent.
        QTest::newRow("an end tag that closes early") << "<body><div>a b</div></body>"
                                                      << "<body><div>a </div> b</div></body>"
                                                      << "body#0 1 [<div>a </div> b</div>] div";
        // The div ends the p early, so the p no longer ends where its </p> stands. The body takes
        // the whole piece and gets two elements, p and div, for the one before.
        QTest::newRow("a block typed into a p") << "<body><p>one two</p></body>"
                                                << "<body><p>one <div>x</div> two</p></body>"
                                                << "body#0 1 [<p>one <div>x</div> two</p>] p,div";
        // What only a fresh load shows as the browser would.
        QTest::newRow("no parent to take it") << "<div>a b</div>"
                                              << "<div>a </div> b</div>"
                                              << "load";
        // The unclosed section ends at </div>, which is still the div's own end tag, so the change
        // stays within the div.
        QTest::newRow("a start tag left open, ended by its parent")
            << "<body><div><p>a</p></div><p>b</p></body>"
            << "<body><div><p>a</p><section></div><p>b</p></body>"
            << "div#1 1 [<p>a</p><section>] p,section";
        QTest::newRow("a script's code") << "<body><script>var a</script></body>"
                                         << "<body><script>var ab</script></body>"
                                         << "load";
        QTest::newRow("a script added") << "<body><p>a</p></body>"
                                        << "<body><p>a<script>x()</script></p></body>"
                                        << "load";
        // Removing a script also needs a load, and its upper-case tag must be recognised as a
        // script.
        QTest::newRow("a script removed") << "<body><p>a<SCRIPT>x()</SCRIPT></p><p>b</p></body>"
                                          << "<body><p>a</p><p>b</p></body>"
                                          << "load";
        QTest::newRow("a style sheet linked in the body") << "<body><p>a</p></body>"
                                                          << "<body><p>a<link rel=stylesheet href=x.css></p></body>"
                                                          << "load";
        QTest::newRow("the head's meta") << "<html><head><meta charset=utf-8></head></html>"
                                         << "<html><head><meta charset=latin1></head></html>"
                                         << "load";
        // Only the case of the doctype differs, yet a change outside every element leaves nothing
        // to patch.
        QTest::newRow("the doctype") << "<!DOCTYPE html><p>a</p>"
                                     << "<!doctype html><p>a</p>"
                                     << "load";
        // The div's start tag changed and no element is around it to take the new content.
        QTest::newRow("the start tag of the whole") << "<div>a</div>"
                                                    << "<div id=x>a</div>"
                                                    << "load";
        QTest::newRow("inside a template") << "<body><template><p>a</p></template></body>"
                                           << "<body><template><p>ab</p></template></body>"
                                           << "load";
        QTest::newRow("server code") << "<body><p>a</p></body>"
                                     << "<body><p>a<?php echo 1; ?></p></body>"
                                     << "load";
        // Equal texts give no patch either. The result is the same empty optional as for a load,
        // so a caller who wants to tell them apart has to compare the texts first.
        QTest::newRow("nothing changed") << "<p>a</p>"
                                         << "<p>a</p>"
                                         << "load";
    }
    void patchesOfEdits()
    {
        QFETCH(QString, shown);
        QFETCH(QString, now);
        QFETCH(QString, patch);
        const PreviewMap shownMap(shown);
        // Made only to turn the patch's number into a name; patch itself gets the shown page's map
        // and both texts.
        const PreviewMap nowMap(now);
        const std::optional<PreviewPatch> p = PreviewMap::patch(shownMap, shown, now);
        // names().value() gives an empty string for a number out of range, so a wrong index fails
        // the comparison and does not stop the run.
        QCOMPARE(p ? nowMap.names().value(p->index) + "#" + QString::number(p->index) + " "
                         + QString::number(p->removed) + " [" + p->content + "] " + p->names.join(',')
                   : QString("load"),
                 patch);
    }
};

// Defines a main function of its own, so these tests build into a separate program, again without
// an application object.
QTEST_APPLESS_MAIN(TestPreviewMap)
#include "tst_PreviewMap.moc"
