// The preview pane on the real engine: the outline follows the caret, a
// click leads back to the source, and edits are shown without losing the
// reader's place (in place where they can be, by a load where they must).
#include "gui/preview/PreviewPane.h"
#include "gui/site/SiteWork.h"
#include "support/FrameFixture.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// What code gives in the page, in the pane's own world (where its outline lives) or the page's.
QVariant js(QWebEngineView *view, const QString &code, bool paneWorld = true)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(code, paneWorld ? QWebEngineScript::ApplicationWorld : QWebEngineScript::MainWorld,
                                [&](const QVariant &v) {
                                    result = v;
                                    done = true;
                                });
    // A page being replaced may never answer; asked again, the next one does.
    for (int i = 0; i < 50 && !done; ++i)
        QTest::qWait(10);
    return result;
}

} // namespace

class TestPreviewEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!PreviewPane::unavailableReason().isEmpty())
            QSKIP("the preview module is not built");
        // Chromium's sandbox does not run as root; the editor turns it off there the same way.
        if (::geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }

    void theEngineFollowsTheCaretAndTheEdits()
    {
        FrameFixture fx;
        const QString site = fx.path("site");
        writeAll(site + "/style.css", "p { color: rgb(0, 0, 255) }\n");
        const QString page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n"
                             "<link rel=\"stylesheet\" href=\"style.css\"></head><body>\n"
                             "<p id=\"top\">Top</p>\n<div style=\"height: 4000px\">spacer</div>\n"
                             "<section id=\"far\"><h2>Far</h2>\n<p id=\"para\">Paragraph <b>bold</b></p></section>\n"
                             "</body></html>\n";
        writeAll(site + "/page.html", page.toUtf8());
        DocumentWindow *sheet = fx.frame.site()->openFile(site + "/style.css");
        DocumentWindow *doc = fx.frame.site()->openFile(site + "/page.html");
        HtmlEditor *ed = doc->editor();
        trigger(doc, "mnuViewPreview");
        if (!doc->previewPane())
            QSKIP(qPrintable("no pane here: " + fx.prompts.asked.value(0).message.text));
        auto *view = qobject_cast<QWebEngineView *>(doc->previewPane()->view());
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(js(view, "!!window.__quendle && __quendle.map.length > 0").toBool(), 30000);
        QCOMPARE(js(view, "getComputedStyle(document.getElementById('para')).color", false).toString(),
                 QString("rgb(0, 0, 255)"));

        // The caret resting in the far heading outlines it and brings it into view.
        ed->setCaretPosition(int(page.indexOf("Far")) + 1);
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "__quendle.current && __quendle.current.localName").toString(),
                                  QString("h2"), 5000);
        QTRY_VERIFY(view->page()->scrollPosition().y() > 3000);
        QCOMPARE(js(view, "__quendle.box.style.display").toString(), QString("block"));
        // Nothing of the outline is in the page's own world.
        QVERIFY(!js(view, "'__quendle' in window", false).toBool());

        // A click on the paragraph selects its tag's name in the source, with the keyboard.
        const QVariantList box =
            js(view,
               "(r => [r.left + 5, r.top + r.height / 2])(document.getElementById('para').getBoundingClientRect())",
               false)
                .toList();
        QCOMPARE(box.size(), 2);
        ed->setCaretPosition(0);
        QWidget *surface = view->focusProxy();
        QVERIFY(surface);
        const QPoint at(int(box[0].toDouble()), int(box[1].toDouble()));
        QTest::mousePress(surface, Qt::LeftButton, {}, at);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at);
        QTRY_COMPARE(ed->selectedText(), QString("p"));
        QCOMPARE(ed->selectionStart(), int(page.indexOf("<p id=\"para\"")) + 1);
        if (fx.activated) // a display with no window manager activates no window
            QTRY_VERIFY(ed->widget()->hasFocus());

        // Typing in the paragraph shows in place: no load, the reader's place kept.
        QSignalSpy loads(view, &QWebEngineView::loadStarted);
        const int scrolled = int(view->page()->scrollPosition().y());
        ed->setCaretPosition(int(page.indexOf("Paragraph")) + 4);
        QTest::keyClicks(ed->widget(), "x%5z");
        QTRY_COMPARE(js(view, "document.getElementById('para').textContent", false).toString(),
                     QString("Parax%5zgraph bold"));
        // The written elements are paired anew: the outline finds the edited paragraph's bold.
        ed->setCaretPosition(int(ed->text().indexOf("bold")) + 1);
        QTRY_COMPARE(js(view, "__quendle.current && __quendle.current.localName").toString(), QString("b"));
        QCOMPARE(loads.count(), 0);
        QCOMPARE(int(view->page()->scrollPosition().y()), scrolled);

        // The linked sheet's unsaved text restyles the page, with no load either.
        sheet->editor()->setText("p { color: rgb(255, 0, 0) }\n");
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "getComputedStyle(document.getElementById('para')).color", false).toString(),
                                  QString("rgb(255, 0, 0)"), 5000);
        QCOMPARE(loads.count(), 0);

        // A script added runs only in a page loaded anew: that is done, at the same place.
        ed->setCaretPosition(int(ed->text().indexOf("</body>")));
        ed->setSelectedText("<script>document.title = 'ran';</script>");
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "document.title", false).toString(), QString("ran"), 10000);
        QCOMPARE(loads.count(), 1);
        QTRY_COMPARE(int(view->page()->scrollPosition().y()), scrolled);
        QCOMPARE(js(view, "document.getElementById('para').textContent", false).toString(),
                 QString("Parax%5zgraph bold"));
        // The page on disk is behind edits shown in place: the engine's own reload loads it anew.
        ed->setCaretPosition(int(ed->text().indexOf("Top")));
        QTest::keyClicks(ed->widget(), "On ");
        QTRY_COMPARE(js(view, "document.getElementById('top').textContent", false).toString(), QString("On Top"));
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        view->page()->triggerAction(QWebEnginePage::Reload);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
        QCOMPARE(loads.count(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(
            js(view, "document.getElementById('top') && document.getElementById('top').textContent", false).toString(),
            QString("On Top"), 10000);
    }

private:
    QTemporaryDir m_cache;
};

QTEST_MAIN(TestPreviewEngine)
#include "tst_PreviewEngine.moc"
