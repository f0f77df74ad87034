/*
 * Checks how a later start of the program hands its files to the editor already running, and how
 * the socket between them behaves. The server listens on a path, a client sends an encoded
 * message, and the server emits arrived() and answers with one byte or hangs up. Server and test
 * share one event loop, so every wait for an answer has to keep that loop turning; a blocking wait
 * would stop the server from replying.
 */
#include "gui/documents/DocumentManager.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/InstanceServer.h"
#include "gui/platform/WindowActivation.h"
#include "support/FrameFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A raw client, so the test sees exactly what the server does with each byte.
int connectTo(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The descriptor is closed on failure, and -1 tells the caller that nobody accepted the
    // connection. The lifecycle test relies on that value at its end.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the server answers, with its event loop running: its byte, or "" when it hangs up.
QByteArray answerOf(int fd)
{
    QElapsedTimer clock;
    clock.start();
    pollfd p{fd, POLLIN, 0};
    // poll() returns at once, and qWait() between tries lets the server do its work. The loop ends
    // on a byte, on a hang-up or after five seconds.
    while (::poll(&p, 1, 0) == 0 && clock.elapsed() < 5000)
        QTest::qWait(5);
    char c = 0;
    // MSG_DONTWAIT keeps this from blocking if the five seconds ran out with nothing to read. A
    // hang-up gives 0 rather than 1, which becomes the empty answer.
    const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
    return n == 1 ? QByteArray(1, c) : QByteArray();
}

} // namespace

// Two of these tests start the program named by the QUENDLE_APP macro as a child process; the
// others stay within this one.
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
        // The digits after _TIME are the time, here 56789, while the remove message keeps the
        // whole id.
        QTest::newRow("with a time") << "pcmanfm-1234-host-html-quendle-0_TIME56789" << qulonglong(56789)
                                     << QByteArray("remove: ID=pcmanfm-1234-host-html-quendle-0_TIME56789");
        // An id without _TIME gives 0 for the time, and its launch still has to be ended with a
        // remove message.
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
        // Both variables are set before socketPath() is called and before the child starts. The
        // child inherits them, so both processes arrive at the same socket.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run.path()));
        qputenv("DISPLAY", ":quendle-test");
        InstanceServer server;
        QVERIFY(server.listen(InstanceMessage::socketPath()));
        // Passing the frame as context ends the connection when the frame goes, so the lambda
        // cannot run on a dead frame.
        QObject::connect(&server, &InstanceServer::arrived, &f.frame,
                         [&f](const InstanceMessage::Message &m) { f.frame.openPlaces(m.files, m.input); });
        for (const char *name : {"one.html", "two.html"}) {
            QFile file(f.path(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("line 1\nline 2\nline 3\n");
        }

        QProcess second;
        // The names below are relative, so the child needs this folder as its working directory.
        // It has to send full paths, since the server drops relative ones.
        second.setWorkingDirectory(f.files.path());
        second.start(QStringLiteral(QUENDLE_APP), {QStringLiteral("one.html"), QStringLiteral("two.html:3:2")});
        QVERIFY(second.waitForStarted());
        // It waits for the answer, which needs this event loop.
        QElapsedTimer clock;
        // waitForFinished() would block here without running the event loop, so the state is
        // polled instead, for at most ten seconds.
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

    // The socket taken over from an editor that crashed, kept private, dropped
    // on garbage, read across pieces, and removed when the editor ends.
    void serverSocketLifecycle()
    {
        QTemporaryDir run;
        const QString path = run.filePath(QStringLiteral("html-quendle/socket"));
        QVERIFY(QDir().mkpath(run.filePath(QStringLiteral("html-quendle"))));
        {
            // A socket file nobody listens on any more.
            const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
            // bind() creates the socket file, and closing the descriptor does not remove it. That
            // is what a crashed editor leaves behind, and a plain bind() to the same path would
            // then fail.
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strcpy(address.sun_path, QFile::encodeName(path).constData());
            QCOMPARE(::bind(stale, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
            ::close(stale);
        }
        // Held by pointer so that the test can end the server while it goes on to check what is
        // left.
        auto server = std::make_unique<InstanceServer>();
        QVector<InstanceMessage::Message> arrived;
        QObject::connect(server.get(), &InstanceServer::arrived,
                         [&arrived](const InstanceMessage::Message &m) { arrived.append(m); });
        QVERIFY(server->listen(path));
        struct stat st {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type bits; 0600 lets only the owner read and write.
        QCOMPARE(int(st.st_mode & 0777), 0600);

        // A message starts with four bytes of length. Here they announce far more than the two
        // bytes that follow.
        const QByteArray tooLong("\xff\xff\xff\xff{}", 6);
        // The count of 9 takes in the literal's closing zero, so the body has the five bytes that
        // its length announces and only the JSON is bad.
        const QByteArray notJson = QByteArray("\0\0\0\x05{bad", 9);
        // Well formed, but a relative path would mean something else in another process's folder,
        // so it is refused too.
        const QByteArray relative = InstanceMessage::encode({{{QStringLiteral("a.html"), 0, 0, false}}, {}, {}});
        for (const QByteArray &garbage : {tooLong, notJson, relative}) {
            const int fd = connectTo(path);
            QVERIFY(fd >= 0);
            QCOMPARE(::send(fd, garbage.constData(), size_t(garbage.size()), 0), ssize_t(garbage.size()));
            QCOMPARE(answerOf(fd), QByteArray());
            ::close(fd);
        }
        QVERIFY(arrived.isEmpty());

        const QByteArray good = InstanceMessage::encode({{{QStringLiteral("/x/a.html"), 3, 2, false}}, {}, {}});
        const int fd = connectTo(path);
        // Three bytes are less than the length field itself, so even that arrives in two pieces.
        // The pause lets the server read the first part on its own.
        QCOMPARE(::send(fd, good.constData(), 3, 0), ssize_t(3));
        QTest::qWait(50);
        QCOMPARE(::send(fd, good.constData() + 3, size_t(good.size() - 3), 0), ssize_t(good.size() - 3));
        // The "+" says the message was taken, and it must have been reported exactly once.
        QCOMPARE(answerOf(fd), QByteArray("+"));
        ::close(fd);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived[0].files.value(0).path, QStringLiteral("/x/a.html"));
        QCOMPARE(arrived[0].files.value(0).line, 3);

        // Ending the server must remove the socket file, so a later client finds nothing to
        // connect to.
        server.reset();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(connectTo(path), -1);
    }

    // Both options end the process by themselves: --version writes to standard output and exits
    // with 0, while an unknown option writes the usage to standard error and exits with 2.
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
