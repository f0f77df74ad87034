#include "gui/documents/DocumentManager.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/InstanceServer.h"
#include "gui/platform/WindowActivation.h"
#include "support/FrameFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

class TestOneEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The startup id a launcher passes: the time of the click for activation,
    // and the message that ends the launch.
    void startupIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<qulonglong>("time");
        QTest::addColumn<QByteArray>("remove");
        QTest::newRow("with a time") << "pcmanfm-1234-host-html-quendle-0_TIME56789" << qulonglong(56789)
                                     << QByteArray("remove: ID=pcmanfm-1234-host-html-quendle-0_TIME56789");
        QTest::newRow("no time") << "abc" << qulonglong(0) << QByteArray("remove: ID=abc");
        QTest::newRow("escaped") << "a b\\\"c" << qulonglong(0) << QByteArray("remove: ID=a\\ b\\\\\\\"c");
    }
    void startupIds()
    {
        QFETCH(QString, id);
        QFETCH(qulonglong, time);
        QFETCH(QByteArray, remove);
        QCOMPARE(qulonglong(WindowActivation::timeOf(id)), time);
        QCOMPARE(WindowActivation::removeMessage(id), remove);
    }

    void aSecondStartHandsItsFilesOver()
    {
        FrameFixture f;
        QTemporaryDir run;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run.path()));
        qputenv("DISPLAY", ":quendle-test");
        InstanceServer server;
        QVERIFY(server.listen(InstanceMessage::socketPath()));
        QObject::connect(&server, &InstanceServer::arrived, &f.frame,
                         [&f](const InstanceMessage::Message &m) { f.frame.openPlaces(m.files, m.input); });
        for (const char *name : {"one.html", "two.html"}) {
            QFile file(f.path(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("line 1\nline 2\nline 3\n");
        }

        QProcess second;
        second.setWorkingDirectory(f.files.path());
        second.start(QStringLiteral(QUENDLE_APP), {QStringLiteral("one.html"), QStringLiteral("two.html:3:2")});
        QVERIFY(second.waitForStarted());
        // It waits for the answer, which needs this event loop.
        QElapsedTimer clock;
        clock.start();
        while (second.state() != QProcess::NotRunning && clock.elapsed() < 10000)
            QTest::qWait(10);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_COMPARE(f.frame.documents().windows().size(), 3); // the Untitled one and the two files
        DocumentWindow *active = f.frame.documents().activeDocument();
        QCOMPARE(active->filePath(), f.path(QStringLiteral("two.html")));
        QCOMPARE(active->editor()->caretLine(), 3);
        QCOMPARE(active->editor()->caretColumn(), 2);

        // Handed again, an open file is activated, not opened twice.
        second.start(QStringLiteral(QUENDLE_APP), {f.path(QStringLiteral("one.html"))});
        QVERIFY(second.waitForStarted());
        while (second.state() != QProcess::NotRunning)
            QTest::qWait(10);
        QTRY_COMPARE(f.frame.documents().activeDocument()->filePath(), f.path(QStringLiteral("one.html")));
        QCOMPARE(f.frame.documents().windows().size(), 3);
    }

    void optionsAnswerWithoutAWindow()
    {
        QProcess p;
        p.start(QStringLiteral(QUENDLE_APP), {QStringLiteral("--version")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().startsWith("HTML Quendle! "));
        p.start(QStringLiteral(QUENDLE_APP), {QStringLiteral("--bogus")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("Usage: html-quendle"));
    }
};

QTEST_MAIN(TestOneEditor)
#include "tst_OneEditor.moc"
