/*
 * Follows the start of the program from the splash window to the main frame and on to the end of
 * the run. The splash makes the frame a short time after it is shown, stays above it for a while,
 * then goes by its own timer, and allWindowsClosed comes when both are gone. frame() is null
 * before the frame exists and again after it closes, so the tests poll for it before using it.
 * Short delays passed to Splash keep the tests quick.
 */
#include "support/FrameFixture.h"

#include "gui/editor/HtmlEditor.h"
#include "gui/shell/Splash.h"
#include "gui/site/FolderPanel.h"
#include "gui/site/SiteWork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Across, the splash is centred: (1000 - 200) / 2 = 400. Down, centring would give (800 - 100)
    // / 2 = 350, and the expected 325 lies 25 above that.
    void placementFormula() { QCOMPARE(Splash::placement(QSize(1000, 800), QSize(200, 100)), QPoint(400, 325)); }

    void splashThenFrameThenFocus()
    {
        FreshSettings settings;
        QElapsedTimer clock;
        // The clock starts before the splash is made, so the times measured are never shorter than
        // the splash's own; the lower bounds below rely on this.
        clock.start();
        Splash splash;
        splash.show();
        QCOMPARE(splash.windowTitle(), QStringLiteral("HTML Quendle! Welcome."));
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        // show() must return without a frame: it is made later, from the event loop.
        QVERIFY(!splash.frame());
        QTRY_VERIFY_WITH_TIMEOUT(splash.frame(), 2000);
        const qint64 shownAt = clock.elapsed();
        QVERIFY2(shownAt >= 240, qPrintable(QString::number(shownAt)));
        MainFrame *frame = splash.frame();
        QVERIFY(frame->isVisible());
        QVERIFY(frame->windowState() & Qt::WindowMaximized);
        QCOMPARE(frame->documents().activeDocument()->caption(), QStringLiteral("Untitled:1"));
        QVERIFY(splash.isVisible());
        // The splash refuses to be closed by anyone but its timer.
        QVERIFY(!splash.close());

        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 6000);
        QVERIFY(clock.elapsed() >= 3990);
        QCOMPARE(frame->documents().windows().size(), 1); // no second frame or document
        // Once the splash has gone, the keyboard belongs to the editor, ready for typing.
        QTRY_COMPARE(QApplication::focusWidget(), frame->documents().activeDocument()->editor()->widget());
        frame->close();
    }

    // The user may take the keyboard to the folder panel before the splash goes;
    // the splash going must leave it there.
    void closingTheSplashLeavesTheKeyboardWhereTheUserPutIt()
    {
        FreshSettings settings;
        // The first number is the wait before the frame, the second how long the splash stays, in
        // milliseconds. 800 leaves time to move the focus while the splash is still up.
        Splash splash(50, 800);
        splash.show();
        QTRY_VERIFY_WITH_TIMEOUT(splash.frame(), 2000);
        MainFrame *frame = splash.frame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        frame->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), frame);
        trigger(frame->documents().activeDocument(), "mnuViewFolderPanel");
        QTreeView *panel = frame->site()->folderPanel()->view();
        QTRY_COMPARE(QApplication::focusWidget(), panel);
        // Confirms that the focus moved before the splash closed; otherwise the checks below would
        // prove nothing.
        QVERIFY(splash.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 3000);
        // A focus change made just after the splash closes would arrive late, so the event loop
        // runs a little longer before the focus is checked.
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), frame);
        QCOMPARE(QApplication::focusWidget(), panel);
        frame->close();
    }

    void filesReadDuringTheSplashOpenOnceWithTheirQuestionsAfterTheFrame()
    {
        FreshSettings settings;
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("a.htm"));
        QFile f(good);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<p>read early</p>\n");
        f.close();
        const QString missing = dir.filePath(QStringLiteral("missing.htm"));
        // A minute keeps the splash up for the whole test, so the question must follow the frame
        // and not wait for the splash to go.
        Splash splash(300, 60000);
        splash.setStartupFiles({good, missing});
        bool frameUpAtQuestion = false;
        // Notes the state at the moment of the question, since by the time the test looks the
        // frame would be up in either case. frame() is tested first because it may still be null.
        prompts.onMessage = [&](const MessageSpec &) {
            frameUpAtQuestion = splash.frame() && splash.frame()->isVisible();
        };
        splash.show();
        QTRY_VERIFY_WITH_TIMEOUT(splash.frame(), 3000);
        MainFrame *frame = splash.frame();
        // The file read early takes the place of the Untitled document, and the missing one opens
        // no window.
        QCOMPARE(frame->documents().windows().size(), 1);
        DocumentWindow *doc = frame->documents().activeDocument();
        QCOMPARE(doc->caption(), good.toUpper());
        QCOMPARE(doc->editor()->text(), QStringLiteral("<p>read early</p>\n"));
        QVERIFY(!frame->documents().isDirty(doc));
        QTRY_COMPARE(prompts.asked.size(), 1);
        QVERIFY(prompts.asked.first().message.text.contains(missing));
        QVERIFY(frameUpAtQuestion);
        frame->close();
    }

    void runEndsWhenSplashAndFrameAreBothGone()
    {
        FreshSettings settings;
        {
            // Exit within the first seconds: the frame goes at once, the run ends with the splash.
            Splash splash(50, 600);
            QSignalSpy ended(&splash, &Splash::allWindowsClosed);
            splash.show();
            QTRY_VERIFY(splash.frame());
            QVERIFY(splash.frame()->close());
            QTRY_VERIFY(!splash.frame()); // deleted on close
            // The splash still counts as a window of the run, so the signal must wait for it.
            QCOMPARE(ended.count(), 0);
            QVERIFY(splash.isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 2000);
        }
        {
            // Exit after the splash has gone: the run ends with the frame.
            Splash splash(50, 200);
            QSignalSpy ended(&splash, &Splash::allWindowsClosed);
            splash.show();
            QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 2000);
            QCOMPARE(ended.count(), 0);
            QVERIFY(splash.frame()->close());
            QTRY_COMPARE(ended.count(), 1);
        }
    }

    void closingTheOnlyDocumentEarlyIsHarmless()
    {
        FreshSettings settings;
        Splash splash(50, 400);
        splash.show();
        QTRY_VERIFY(splash.frame());
        MainFrame *frame = splash.frame();
        // The parent is the window around the document, so this closes it as a user would. When
        // its timer ends, the splash then finds no editor to give the keyboard to.
        frame->documents().activeDocument()->parentWidget()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 2000);
        // No new Untitled document may be made in place of the closed one.
        QVERIFY(frame->documents().windows().isEmpty());
        frame->close();
    }
};

QTEST_MAIN(TestStartup)
#include "tst_Startup.moc"
