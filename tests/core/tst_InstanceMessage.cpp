/*
 * Checks the framing of messages between editor processes and the hand-over through a socket path.
 * encode puts a four-byte big-endian length before a JSON object. decode takes whole frames off
 * the front of a buffer and answers Complete, NeedMore or Garbage, so a reader can append bytes
 * and call it until it stops saying Complete. The socket test needs prepareFolder to run before
 * handOver, which returns false when nobody is listening.
 */
#include "core/shell/InstanceMessage.h"

#include <QtEndian>
#include <QtTest>

using namespace InstanceMessage;

class TestInstanceMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripInPieces()
    {
        Message m;
        m.files = {{QStringLiteral("/a b/é.html"), 3, 7, false}, {QString(), 0, 0, true}};
        m.input = QStringLiteral("<p>from a pipe</p>");
        m.startupId = QStringLiteral("id_123");
        const QByteArray wire = encode(m) + encode(Message{});
        // Bytes arrive in any pieces; each message comes out whole, in order.
        QByteArray buffer;
        QVector<Message> got;
        for (char c : wire) {
            buffer.append(c);
            Message out;
            // decode must remove the frame it has read from buffer. Otherwise this loop would
            // append the same message forever.
            while (decode(buffer, &out) == Read::Complete)
                got.append(out);
        }
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0].files.size(), 2);
        QCOMPARE(got[0].files[0].path, QStringLiteral("/a b/é.html"));
        QCOMPARE(got[0].files[0].line, 3);
        QCOMPARE(got[0].files[0].column, 7);
        QVERIFY(got[0].files[1].input);
        QCOMPARE(got[0].input, m.input);
        QCOMPARE(got[0].startupId, m.startupId);
        QVERIFY(got[1].files.isEmpty());
        QVERIFY(buffer.isEmpty());
    }

    void garbageIsDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        const auto framed = [](const QByteArray &body) {
            // The length counts the body alone, so "hello" gets the header 00 00 00 05.
            QByteArray out(4, '\0');
            qToBigEndian(quint32(body.size()), out.data());
            return out + body;
        };
        QTest::newRow("too long to be true") << QByteArray("\xff\xff\xff\xff{}", 6) << int(Read::Garbage);
        QTest::newRow("not JSON") << framed("hello") << int(Read::Garbage);
        QTest::newRow("JSON but no object") << framed("[1,2]") << int(Read::Garbage);
        QTest::newRow("a Qt resource name") << framed(R"({"files":[{"path":":/x.html"}]})") << int(Read::Garbage);
        QTest::newRow("a relative name") << framed(R"({"files":[{"path":"a.html"}]})") << int(Read::Garbage);
        QTest::newRow("a short frame") << QByteArray("\0\0", 2) << int(Read::NeedMore);
        // The header promises 0x10, or 16, bytes and one has come, so this is a wait and not an
        // error.
        QTest::newRow("a body still coming") << QByteArray("\0\0\0\x10{", 5) << int(Read::NeedMore);
        // A negative line and a text column both read as 0, and the message still counts as
        // Complete.
        QTest::newRow("odd values read safely")
            << framed(R"({"files":[{"path":"/x","line":-4,"column":"q"}]})") << int(Read::Complete);
    }

    void garbageIsDropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        Message m;
        QCOMPARE(int(decode(bytes, &m)), result);
        if (result == int(Read::Complete)) {
            QCOMPARE(m.files.value(0).line, 0);
            QCOMPARE(m.files.value(0).column, 0);
        }
    }

    void nobodyAnswersAMissingOrStaleSocket()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run/editor-x"));
        QVERIFY(prepareFolder(path));
        // These flags use hex digits, so 0x077 masks the group and other bits. None of them may be
        // set on the socket's folder.
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("run"))).permissions() & 0x077, QFileDevice::Permissions());
        QVERIFY(!handOver(path, encode(Message{}), 100));
        // A socket file with no editor behind it, as a crash leaves one.
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QVERIFY(!handOver(path, encode(Message{}), 100));
    }
};

QTEST_GUILESS_MAIN(TestInstanceMessage)
#include "tst_InstanceMessage.moc"
