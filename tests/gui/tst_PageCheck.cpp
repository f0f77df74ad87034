/*
 * Drives the page check and the page preview through real document windows, with the parts that
 * would need a web engine or a browser replaced by recorders. Most cases build a frame, put text
 * in an editor, trigger a menu command by its name, wait for the result, then look at the stored
 * check, the problems panel, the marks or the view's log. The first cases call the checker
 * directly on strings, without a window. Two pieces of state outlive a frame, the view factory of
 * the preview pane and the XDG_CACHE_HOME variable, so the tests that set them put them back at
 * their end.
 */
#include "core/check/PageProblems.h"
#include "core/check/PreviewCopy.h"
#include "core/filetype/FileType.h"
#include "core/settings/SettingKeys.h"
#include "gui/assist/ProblemMarks.h"
#include "gui/check/ProblemsPanel.h"
#include "gui/commands/CommandDispatcher.h"
#include "gui/platform/TidyCheck.h"
#include "support/FrameFixture.h"
#include "support/TestFiles.h"

#include "gui/preview/PreviewPane.h"
#include "gui/site/SiteWork.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUrl>

using PageProblems::Kind;

namespace {

// Stands in for the web view: counts the pages it is asked to show.
class FakeView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Invokable, so it can be called by name through a plain QWidget pointer, which is what the
    // view factory hands out.
    Q_INVOKABLE void showPage(const QUrl &url)
    {
        // The list keeps the order of the calls, so shown.last() is the page on view now, while
        // count tells whether a page was shown again.
        shown << url;
        ++count;
    }
    QList<QUrl> shown;
    int count = 0;
};

// A view that follows the caret, as the engine's does: what the pane asks of it is noted.
class FollowingView : public FakeView
{
    Q_OBJECT
public:
    // The outlined index goes into the same list as the calls of outline(), so a test sees one
    // sequence whichever way the pane sent it. Tests clear that list before the step they want to
    // observe.
    Q_INVOKABLE void setElements(const QStringList &n, int outlined)
    {
        names = n;
        outlines << outlined;
    }
    Q_INVOKABLE void setFollowing(bool on) { following = on; }
    Q_INVOKABLE void outline(int index) { outlines << index; }
    QStringList names;
    QList<int> outlines;
    bool following = false;
Q_SIGNALS:
    // Emitted by the tests themselves, in place of a mouse click on the page. The index counts
    // into the names last given to setElements.
    void elementClicked(int index);
};

const QString kHead = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n");
const QString kTail = QStringLiteral("\n</body></html>\n");

// Waits for the window's check by polling for up to 500 times 10 ms, about five seconds. It
// returns what is there even when time runs out, so a caller that must know the check ended tests
// done itself. If done is already true from an earlier check, it returns at once with that older
// result.
DocumentWindow::PageCheck waitForCheck(DocumentWindow *doc)
{
    // qWait runs the event loop between looks, so a result that arrives as an event can be
    // delivered; a plain sleep would hold it back.
    for (int i = 0; i < 500 && !doc->pageCheck().done; ++i)
        QTest::qWait(10);
    return doc->pageCheck();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row.
class TestPageCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a body and the first problem expected in it. Columns start at 1: in
    // "<p><b>bold</p>" the "<p>" fills columns 1 to 3, so the unclosed "<b>" is at 4.
    void problemsOfSmallPages_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("column"); // of the first problem, on line 3; 0: no problems
        // Kept as an int, which a test table can hold without registering the enum. The 0 in the
        // clean row is never compared, as that row returns early.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("unclosed element") << "<p><b>bold</p>" << 4 << int(Kind::Warning) << "missing </b>";
        QTest::newRow("stray end tag") << "<p>a</p></div>" << 9 << int(Kind::Warning) << "unexpected </div>";
        QTest::newRow("missing alt") << "<img src=\"a.png\">" << 1 << int(Kind::Warning) << "lacks \"alt\"";
        QTest::newRow("duplicate id") << "<p id=x>a</p><p id=x>b</p>" << 14 << int(Kind::Warning) << "already defined";
        QTest::newRow("unknown element") << "<foo>x</foo>" << 1 << int(Kind::Error) << "not recognized";
        // The tab is column 1, "<p>" 2 to 4, the second tab 5, and so "<b>" is 6. With tab stops
        // of eight the number would be far larger.
        QTest::newRow("tabs count one column") << "\t<p>\t<b>x</p>" << 6 << int(Kind::Warning) << "missing </b>";
        QTest::newRow("clean page") << "<p>clean</p>" << 0 << 0 << "";
    }
    void problemsOfSmallPages()
    {
        QFETCH(QString, body);
        QFETCH(int, column);
        QFETCH(int, kind);
        QFETCH(QString, says);
        // The body is wrapped into a whole page so that no problem about a missing doctype or
        // title comes before the one being tested.
        const TidyCheck::Result r = TidyCheck::run(kHead + body + kTail);
        QVERIFY(r.failure.isEmpty());
        // The clean row has to leave here, since first() below must not be called on an empty
        // list.
        if (column == 0) {
            QVERIFY(r.problems.isEmpty());
            QCOMPARE(PageProblems::title(r.problems), QStringLiteral("No problems found"));
            return;
        }
        QVERIFY(!r.problems.isEmpty());
        const PageProblems::Problem &p = r.problems.first();
        QCOMPARE(p.line, 3);
        QCOMPARE(p.column, column);
        QCOMPARE(int(p.kind), kind);
        QVERIFY2(p.message.contains(says), qPrintable(p.message));
    }

    // The same places and messages as the tidy program's report of the page.
    void asTheTidyProgramReports()
    {
        // Runs the installed program and the built-in check on the same bytes and compares the two
        // reports as lists of "line:column message". The level, warning or error, is matched but
        // left out of the comparison.
        const QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                                "<p></p><center>x</center><font color=red>f</font><a href=\"#nowhere\">n</a>\n"
                                "<span></span><p align=center>q<b>b</p><img src=a.png>\n</body></html>\n";
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("page.html")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(page);
        // Closing writes out the buffered text; the program started next reads the file from disk.
        f.close();
        QProcess tidy;
        tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), f.fileName()});
        // A program that cannot be started never finishes, so this returns false and the test is
        // skipped, not failed.
        if (!tidy.waitForFinished(10000))
            QSKIP("the tidy program is not installed");
        QStringList expected;
        static const QRegularExpression line(QStringLiteral("^line (\\d+) column (\\d+) - (Warning|Error): (.*)$"));
        for (const QString &l : QString::fromUtf8(tidy.readAllStandardError()).split(QLatin1Char('\n'))) {
            const auto m = line.match(l);
            if (m.hasMatch())
                expected << QStringLiteral("%1:%2 %3").arg(m.captured(1), m.captured(2), m.captured(4));
        }
        QStringList found;
        for (const auto &p : TidyCheck::run(QString::fromUtf8(page)).problems)
            found << QStringLiteral("%1:%2 %3").arg(p.line).arg(p.column).arg(p.message);
        // Both lists are sorted, so a different order of reporting does not count as a difference.
        expected.sort();
        found.sort();
        // Without a least number, two empty lists would compare equal and the test would pass
        // having compared nothing.
        QVERIFY(expected.size() >= 6);
        QCOMPARE(found, expected);
    }

    // Two links, one problem: "#here" finds its id on its own element, "#nowhere" finds none.
    // Column 7 is the attribute, not the tag: "<p>" takes 1 to 3 and "<a " 4 to 6, so "href"
    // starts at 7.
    void missingTargetsJoinTheCheck()
    {
        FrameFixture fx;
        fx.ed()->setText(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                                        "<p><a href=\"#nowhere\">x</a><a href=\"#here\" id=here>y</a></p>\n"
                                        "</body></html>\n"));
        trigger(fx.doc(), "mnuViewCheckPage");
        const auto check = waitForCheck(fx.doc());
        QCOMPARE(check.problems.size(), 1);
        QCOMPARE(check.problems[0].message, QStringLiteral("link to missing target \"#nowhere\""));
        QCOMPARE(check.problems[0].line, 3);
        QCOMPARE(check.problems[0].column, 7);
    }

    void accessibilityJoinsTheCheck()
    {
        FrameFixture fx;
        fx.ed()->setText(kHead + "<h2>News</h2>\n<h4>Old</h4>\n<img src=\"a.png\">\n<input name=q>" + kTail);
        QVERIFY(fx.doc()->isChecked("mnuViewCheckAccessibility")); // on by default
        QTest::keyClick(fx.ed()->widget(), Qt::Key_F7);
        const auto check = waitForCheck(fx.doc());
        // The check also reports other problems of this page, so only messages carrying a WCAG
        // number are collected. For the same reason the panel's row count is compared with the
        // whole list and not with three.
        QStringList ours;
        for (const PageProblems::Problem &p : check.problems)
            if (p.message.contains("(WCAG"))
                ours << QString("%1: %2").arg(p.line).arg(p.message);
        QCOMPARE(ours, QStringList({"4: The heading skips a level: <h4> after <h2> (WCAG 1.3.1)",
                                    "5: The image has no alt text (WCAG 1.1.1)",
                                    "6: The form field has no label: <input> (WCAG 4.1.2)"}));
        ProblemsPanel *panel = fx.frame.problemsPanel();
        QTRY_COMPARE(panel->list()->topLevelItemCount(), int(check.problems.size()));
        // Off: the page is checked again without them, and the switch is kept.
        const int generation = fx.doc()->pageCheck().generation;
        trigger(fx.doc(), "mnuViewCheckAccessibility");
        // The earlier result may still say done, so waiting for done alone could accept it. A
        // higher generation shows that a new check was begun, and the two flags that it has ended.
        QTRY_VERIFY(fx.doc()->pageCheck().generation > generation && fx.doc()->pageCheck().done
                    && !fx.doc()->pageCheck().running);
        for (const PageProblems::Problem &p : fx.doc()->pageCheck().problems)
            QVERIFY2(!p.message.contains("(WCAG"), qPrintable(p.message));
        QCOMPARE(fx.settings.store().fetchSetting(SettingKeys::View, SettingKeys::CheckAccessibility),
                 QString("False"));
    }

    // Check Page checks each file type in its own way.
    void eachTypeIsCheckedInItsOwnWay()
    {
        using T = FileType::Type;
        FrameFixture fx;
        // Sets the type before the text, then runs the command and waits for its result. One
        // window serves all the types in turn.
        const auto check = [&fx](T type, const QString &text) {
            fx.doc()->setFileType(type);
            fx.ed()->setText(text);
            // The previous type's result is still in the window. Unless done is cleared, the wait
            // could end at once and hand back the problems of the type before.
            fx.doc()->pageCheck().done = false;
            trigger(fx.doc(), "mnuViewCheckPage");
            return waitForCheck(fx.doc());
        };
        // Offsets count from 0: "<svg>" and its line break take 0 to 5, "  <g>" and its break 6 to
        // 11, so the closing tag begins at 12.
        auto c = check(T::Xml, QStringLiteral("<svg>\n  <g>\n</svg>"));
        QCOMPARE(c.problems.size(), 1);
        QCOMPARE(c.problems[0].line, 3);
        QCOMPARE(c.problems[0].offset, 12); // the "<" of "</svg>"
        c = check(T::Json, QStringLiteral("{\"a\": 1,}"));
        QCOMPARE(c.problems.size(), 1);
        QCOMPARE(c.problems[0].column, 9); // the "}" after the comma
        // A template's PHP is no page problem; what is around it still is.
        c = check(T::Php, kHead
                              + QStringLiteral("<p>Total: <?php if ($a < 3) { echo '<b>'; } ?></p><a href=\"#x\">y</a>")
                              + kTail);
        QStringList messages;
        for (const auto &p : c.problems)
            messages << p.message;
        // The size is tested first, so messages[0] is not read from an empty list. Neither the "<"
        // in the PHP condition nor the "<b>" in its string may add a second problem.
        QVERIFY2(c.problems.size() == 1 && messages[0].contains(QStringLiteral("#x")), qPrintable(messages.join('|')));
        c = check(T::Css, QStringLiteral("a {\n  colr: red;\n"));
        QCOMPARE(c.problems.size(), 2);
        QCOMPARE(c.problems[0].offset, 2); // the "{" never closed
        QCOMPARE(c.problems[1].offset, 6); // the unknown property
        c = check(T::JavaScript, QStringLiteral("if (a <b) {}"));
        // No problems here does not mean a clean file: the reason stands in failure, which has to
        // be read along with the list.
        QVERIFY(c.problems.isEmpty());
        QCOMPARE(c.failure, QStringLiteral("There is no check for JavaScript files."));
    }

    // Starts from a page without problems, so that a mark appearing later can only come from the
    // edit made by key.
    void liveProblemsAreMarked()
    {
        FrameFixture fx;
        const QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                                            "<p><b>bold</b> text</p>\n</body></html>\n");
        fx.ed()->setText(page);
        trigger(fx.doc(), "mnuViewCheckPage");
        QVERIFY(waitForCheck(fx.doc()).problems.isEmpty());
        ProblemMarks *marks = fx.ed()->extension<ProblemMarks>();
        QVERIFY(marks->marks().isEmpty());
        // Deleting the </b> by hand: the check comes again by itself and marks the <b>.
        const int end = int(page.indexOf(QLatin1String("</b>")));
        // Selects the four characters of "</b>", which one press of Delete then removes.
        fx.ed()->select(end, end + 4);
        fx.ed()->setFocus();
        QTest::keyClick(fx.ed()->widget(), Qt::Key_Delete);
        QTRY_VERIFY_WITH_TIMEOUT(!marks->marks().isEmpty(), 3000);
        const ProblemMarks::Mark mark = marks->marks().first();
        // The deleted text lies behind the "<b>", so the offset found in the old page still holds
        // in the edited one.
        QCOMPARE(mark.start, int(page.indexOf(QLatin1String("<b>"))));
        QCOMPARE(mark.length, 3);
        QVERIFY(!mark.error);
        QVERIFY2(marks->toolTip(mark.start + 1).contains(QLatin1String("missing </b>")),
                 qPrintable(marks->toolTip(mark.start + 1)));
        QVERIFY(marks->toolTip(0).isEmpty());
        // Closing the panel takes the marks away.
        fx.frame.problemsPanel()->close();
        QVERIFY(marks->marks().isEmpty());
    }

    void titlesAndPositions()
    {
        using PageProblems::Problem;
        QCOMPARE(PageProblems::title({Problem{1, 1, Kind::Error, {}}, Problem{2, 1, Kind::Warning, {}},
                                      Problem{3, 1, Kind::Warning, {}}}),
                 QStringLiteral("Problems: 1 error, 2 warnings"));
        // Columns count code points: an emoji before the place is one column, two UTF-16 units.
        const QString text = QStringLiteral("ab\n\t\U0001F600<b>\nz");
        QCOMPARE(PageProblems::offsetOf(text, 2, 3), int(text.indexOf(QLatin1String("<b>"))));
        // A column past the end stops at the end of its own line, offset 9, and does not run on
        // into the next.
        QCOMPARE(PageProblems::offsetOf(text, 2, 99), int(text.indexOf(QLatin1String("\nz"))));
        // A line past the last gives the end of the text, so a place left over from a longer text
        // still yields a valid offset.
        QCOMPARE(PageProblems::offsetOf(text, 9, 1), int(text.size()));
    }

    void theRowTakesTheCaretToTheProblem()
    {
        FrameFixture fx;
        // A byte order mark, CR LF breaks and a tab: none of them may shift the place.
        const QString path = fx.path(QStringLiteral("p.htm"));
        // The editor's text may differ from these bytes in its line breaks, which is why the caret
        // is compared below with a search in that text and not with a fixed number.
        writeAll(path, "\xEF\xBB\xBF<!DOCTYPE html>\r\n<html "
                       "lang=\"en\"><head><title>t</title></head><body>\r\n\t<p>\t<b>x</p>\r\n"
                       "</body></html>\r\n");
        DocumentWindow *doc = fx.frame.commands().files().openNamedFile(path);
        QVERIFY(doc);
        trigger(doc, "mnuViewCheckPage");
        const auto check = waitForCheck(doc);
        QVERIFY(check.done);
        ProblemsPanel *panel = fx.frame.problemsPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->windowTitle(), QStringLiteral("Problems: 0 errors, 1 warning"));
        QCOMPARE(panel->list()->topLevelItemCount(), 1);
        QCOMPARE(panel->list()->topLevelItem(0)->text(0), QStringLiteral("3"));
        // F7 gave the list the keyboard: Enter goes to the problem.
        QCOMPARE(QApplication::focusWidget(), panel->list());
        QTest::keyClick(panel->list(), Qt::Key_Return);
        QCOMPARE(doc->editor()->selectionStart(), int(doc->editor()->text().indexOf(QLatin1String("<b>"))));
        QCOMPARE(fx.frame.focusWidget(), doc->editor()->widget());
        // The typed letter lands before "<b>" with the tag intact, which shows that the jump
        // placed a caret and selected nothing that typing would replace.
        QTest::keyClicks(doc->editor()->widget(), QStringLiteral("Z"));
        QVERIFY(doc->editor()->text().contains(QLatin1String("\tZ<b>x")));
        // Escape in the list returns to the editor and leaves the panel open.
        panel->list()->setFocus();
        QTest::keyClick(panel->list(), Qt::Key_Escape);
        QVERIFY(panel->isVisible());
        QCOMPARE(QApplication::focusWidget(), doc->editor()->widget());
    }

    void eachWindowShowsItsOwnResult()
    {
        FrameFixture fx;
        DocumentWindow *first = fx.doc();
        first->editor()->setText(kHead + QStringLiteral("<p><b>x</p>") + kTail);
        trigger(first, "mnuViewCheckPage");
        QVERIFY(waitForCheck(first).done);
        trigger(first, "mnuFileNew");
        // Asked again because File New changes which window the fixture returns; first still
        // points to the earlier one.
        DocumentWindow *second = fx.doc();
        QVERIFY(second != first);
        // There is one panel for the whole frame. It empties for a window that has not been
        // checked and fills again from the first window's kept result, with no new check
        // triggered.
        QCOMPARE(fx.frame.problemsPanel()->list()->topLevelItemCount(), 0);
        QCOMPARE(fx.frame.problemsPanel()->windowTitle(), QStringLiteral("Problems"));
        fx.frame.documents().activate(first);
        QCOMPARE(fx.frame.problemsPanel()->list()->topLevelItemCount(), 1);
    }

    // Closes a window right after starting a check on a text of a million characters, so that the
    // result is likely to arrive when its window is gone.
    void aCheckOfAClosedDocumentIsDropped()
    {
        FrameFixture fx;
        DocumentWindow *doc = fx.doc();
        QString big;
        while (big.size() < 1000000)
            big += QStringLiteral("<p class=x>text <b>bold</b></p>\n");
        doc->editor()->setText(big);
        trigger(doc, "mnuViewCheckPage");
        // Marked as unchanged, so that closing does not turn on a question about unsaved text.
        fx.frame.documents().setDirty(doc, false);
        trigger(doc, "mnuFileClose");
        QTest::qWait(100);
        // Lets work in the global thread pool end, then delivers the events it posted, so a late
        // result arrives while the frame still exists. The old pointer is afterwards only
        // compared, never followed.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(fx.frame.documents().windows().isEmpty() || fx.doc() != doc);
    }

    void previewCopies_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("copy");
        const QString base = QStringLiteral("<base href=\"file:///site/\">");
        QTest::newRow("after head") << "<!DOCTYPE html><html><HEAD lang=x><img src=x.png>"
                                    << "<!DOCTYPE html><html><HEAD lang=x>" + base + "<img src=x.png>";
        QTest::newRow("after the doctype") << "<!doctype html>\n<img src=x.png>"
                                           << "<!doctype html>" + base + "\n<img src=x.png>";
        QTest::newRow("fragment") << "<img src=x.png>" << base + "<img src=x.png>";
        QTest::newRow("own base kept") << "<head><base href=\"http://a/\">"
                                       << "<head><base href=\"http://a/\">";
    }
    // The base goes right behind the head's start tag, or behind the doctype if there is no head,
    // or at the very front. Nothing may stand before the doctype, as browsers would then fall back
    // to quirks mode. A page with a base of its own comes back unchanged.
    void previewCopies()
    {
        QFETCH(QString, page);
        QFETCH(QString, copy);
        QCOMPARE(PreviewCopy::withBase(page, QStringLiteral("file:///site/")), copy);
    }

    void previewPane()
    {
        FakeView *view = nullptr;
        // Set before any window exists. The lambda also stores the view in the local pointer, so a
        // null pointer means that no view has been made so far.
        PreviewPane::setViewFactory([&view](QWidget *, QString *) { return view = new FakeView; });
        FrameFixture fx;
        QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        DocumentWindow *doc = fx.doc();
        QVERIFY(!doc->isChecked("mnuViewPreview")); // off until the user asks
        QVERIFY(!view);                             // and nothing loaded for it
        doc->editor()->setText(QStringLiteral("<p>one</p>"));
        // Ctrl+F12 reaches the command from the editor.
        QTest::keyClick(doc->editor()->widget(), Qt::Key_F12, Qt::ControlModifier);
        QVERIFY(view);
        QVERIFY(doc->isChecked("mnuViewPreview"));
        // The text was set while there was no view, so only switching the preview on has shown a
        // page.
        QCOMPARE(view->count, 1);
        QVERIFY(QString::fromUtf8(readAll(view->shown.last().toLocalFile())).contains(QLatin1String("<p>one</p>")));
        QCOMPARE(fx.settings.store().fetchSetting(SettingKeys::Options, SettingKeys::PreviewPane),
                 QStringLiteral("True"));
        // A burst of typing shows the page once, after the pause.
        for (int i = 0; i < 5; ++i)
            QTest::keyClicks(doc->editor()->widget(), QStringLiteral("x"));
        // Read straight after the keys, before the pause has run out. The wait of 400 ms after the
        // second showing then gives a surplus one time to turn up.
        QCOMPARE(view->count, 1);
        QTRY_COMPARE(view->count, 2);
        QTest::qWait(400);
        QCOMPARE(view->count, 2);
        // Off: hidden, and typing shows nothing more.
        trigger(doc, "mnuViewPreview");
        QVERIFY(!doc->previewPane()->isVisible());
        QTest::keyClicks(doc->editor()->widget(), QStringLiteral("y"));
        QTest::qWait(400);
        QCOMPARE(view->count, 2);
        // The next window opens with the stored switch, on.
        trigger(doc, "mnuViewPreview");
        trigger(doc, "mnuFileNew");
        QTRY_VERIFY(fx.doc()->isChecked("mnuViewPreview"));
        // The factory refers to a local variable of this test, so it must not stay in place for
        // the next one.
        PreviewPane::setViewFactory({});
        qunsetenv("XDG_CACHE_HOME");
    }

    void previewFollowsTheCaretBothWays()
    {
        FollowingView *view = nullptr;
        PreviewPane::setViewFactory([&view](QWidget *, QString *) { return view = new FollowingView; });
        FrameFixture fx;
        QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        // A page linking a style sheet that is open with changes.
        const QString site = fx.path("site");
        writeAll(site + "/style.css", "p { color: blue }\n");
        const QString page =
            "<html><body>\n<section><h2>One</h2><p>First</p></section>\n"
            "<table><tr><td>cell</td></tr></table>\n<link rel=stylesheet href=\"style.css\"></body></html>";
        writeAll(site + "/page.html", page.toUtf8());
        DocumentWindow *sheet = fx.frame.site()->openFile(site + "/style.css");
        sheet->editor()->setText("p { background: url(dot.png) }\n");
        DocumentWindow *doc = fx.frame.site()->openFile(site + "/page.html");
        HtmlEditor *ed = doc->editor();
        QVERIFY(doc->isChecked("mnuViewPreviewFollows")); // on by default
        trigger(doc, "mnuViewPreview");
        QVERIFY(view && view->following);
        // Elements are numbered from 0 in the order of their start tags: "p" is 4 and "td" is 7,
        // the numbers used below. The list follows the source, without the head and tbody that an
        // HTML parser would add.
        QCOMPARE(view->names, QStringList({"html", "body", "section", "h2", "p", "table", "tr", "td", "link"}));
        // The sheet's unsaved text is what the page links, its own references still leading to its folder.
        const QString shownPage = QString::fromUtf8(readAll(view->shown.last().toLocalFile()));
        // Cuts out the address between the quotes of the link in the shown page, which is the copy
        // of the sheet and no longer "style.css".
        const QString copy = shownPage.section("stylesheet href=\"", 1).section('"', 0, 0);
        QVERIFY2(copy.startsWith("file://") && copy.endsWith(".css"), qPrintable(copy));
        QCOMPARE(QString::fromUtf8(readAll(QUrl(copy).toLocalFile())),
                 "p { background: url(" + QUrl::fromLocalFile(site + "/dot.png").toString() + ") }\n");

        // The caret resting in the paragraph outlines it; typing in the sheet shows the page again.
        view->outlines.clear();
        ed->setCaretPosition(int(ed->text().indexOf("First")) + 2);
        // The first entry after the clearing must be 4, the paragraph. While the list is empty,
        // value() gives -2, which matches no element, and the macro keeps trying.
        QTRY_COMPARE(view->outlines.value(0, -2), 4);
        const int shownBefore = view->count;
        sheet->editor()->setText("p { color: red }\n");
        QTRY_COMPARE(view->count, shownBefore + 1);
        // Read through the address taken earlier: the new text is found at the same place, so that
        // link still leads to the current sheet.
        QVERIFY(QString::fromUtf8(readAll(QUrl(copy).toLocalFile())).contains("red"));

        // A click on the cell puts the caret on its start tag, its name selected, with the keyboard.
        ed->setCaretPosition(0);
        Q_EMIT view->elementClicked(7);
        QCOMPARE(ed->selectedText(), QString("td"));
        // One past the "<", since the selection covers the name and not the bracket. The caret was
        // put at 0 before, so this place can only come from the click.
        QCOMPARE(ed->selectionStart(), int(page.indexOf("<td>")) + 1);
        QTRY_VERIFY(ed->widget()->hasFocus());

        // Off: nothing outlined, clicks lead nowhere; the switch is kept for every window.
        trigger(doc, "mnuViewPreviewFollows");
        QVERIFY(!view->following);
        QCOMPARE(fx.settings.store().fetchSetting(SettingKeys::View, SettingKeys::PreviewFollowsCaret),
                 QString("False"));
        QVERIFY(!sheet->isChecked("mnuViewPreviewFollows"));
        view->outlines.clear();
        ed->setCaretPosition(int(ed->text().indexOf("One")));
        // Nothing is expected to happen, so there is no condition to wait for; a fixed pause gives
        // an outline time to appear.
        QTest::qWait(300);
        QVERIFY(view->outlines.isEmpty());
        ed->setCaretPosition(0);
        Q_EMIT view->elementClicked(7);
        QCOMPARE(ed->caretPosition(), 0);
        PreviewPane::setViewFactory({});
        qunsetenv("XDG_CACHE_HOME");
    }

    // A factory that returns null and fills in a reason stands for a missing engine. The menu
    // entry must go back to unchecked, become disabled and carry the reason in its tooltip, and
    // the user is told as well.
    void previewWithoutItsEngine()
    {
        PreviewPane::setViewFactory([](QWidget *, QString *why) -> QWidget * {
            *why = QStringLiteral("The preview needs Qt WebEngine, which could not be loaded: test");
            return nullptr;
        });
        FrameFixture fx;
        trigger(fx.doc(), "mnuViewPreview");
        QAction *entry = fx.doc()->menus().action(QStringLiteral("mnuViewPreview"));
        QVERIFY(!entry->isChecked());
        QVERIFY(!entry->isEnabled());
        QVERIFY(entry->toolTip().contains(QLatin1String("Qt WebEngine")));
        QVERIFY(fx.prompts.asked.last().message.text.contains(QLatin1String("Qt WebEngine")));
        // The failed attempt must not be stored as switched on, or later windows would open with a
        // preview that cannot be made.
        QCOMPARE(fx.settings.store().fetchSetting(SettingKeys::Options, SettingKeys::PreviewPane), QString());
        PreviewPane::setViewFactory({});
    }

    void viewInBrowser()
    {
        FrameFixture fx;
        QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        QList<QUrl> launched;
        bool browserFound = true;
        // Notes each address and answers with browserFound, held by reference, so setting that
        // variable later changes the answer without a new launcher.
        fx.frame.commands().page().setLauncher([&](const QUrl &url) {
            launched << url;
            return browserFound;
        });
        fx.frame.commands().page().setUntitledFolder([&] { return fx.files.path(); });
        // Untitled: a copy in the cache with a base at the folder the user works in.
        fx.ed()->setText(QStringLiteral("<img src=\"x.png\">"));
        trigger(fx.doc(), "mnuViewBrowser");
        QCOMPARE(launched.size(), 1);
        const QString copy = launched.last().toLocalFile();
        QVERIFY2(copy.startsWith(cache.path() + QStringLiteral("/html-quendle/preview/")), qPrintable(copy));
        // The first three bytes of the copy are left out of the comparison. The "/" added to the
        // folder matters: without it, a relative "x.png" would resolve against the folder above.
        QCOMPARE(QString::fromUtf8(readAll(copy).mid(3)),
                 "<base href=\"" + QUrl::fromLocalFile(fx.files.path()).toString() + "/\"><img src=\"x.png\">");
        // Saved and unchanged: its own file, untouched.
        const QString path = fx.path(QStringLiteral("page.htm"));
        writeAll(path, "<p>mine</p>");
        DocumentWindow *doc = fx.frame.commands().files().openNamedFile(path);
        trigger(doc, "mnuViewBrowser");
        QCOMPARE(launched.last().toLocalFile(), path);
        // Changed: a copy again, the user's file still as it was.
        doc->editor()->setText(QStringLiteral("<p>changed</p>"));
        trigger(doc, "mnuViewBrowser");
        // An edited page is opened from a copy, so the browser shows the unsaved text while the
        // file on disk keeps its old content, as the next line confirms.
        QVERIFY(launched.last().toLocalFile() != path);
        QCOMPARE(readAll(path), QByteArray("<p>mine</p>"));
        // No browser: said so.
        browserFound = false;
        trigger(doc, "mnuViewBrowser");
        QVERIFY(fx.prompts.asked.last().message.text.contains(QLatin1String("No web browser")));
        qunsetenv("XDG_CACHE_HOME");
    }
};

// Supplies main() with an application object and runs the slots. The include after it brings in
// the meta-object code, needed here because the Q_OBJECT classes are defined in a source file and
// not in a header.
QTEST_MAIN(TestPageCheck)
#include "tst_PageCheck.moc"
