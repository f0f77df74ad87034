/*
 * Pins the exact text that the stamp, footer, page and frameset templates produce, down to CRLF
 * line ends and tag case. The template functions get the time from a Clock that the test passes
 * in, so results don't depend on the day the test runs. The footer is compared with a literal
 * once; the page and frameset tests then build their expected strings from timeStampFooter and
 * check only what surrounds it.
 */
#include "core/tags/Templates.h"

#include <QtTest>

using namespace Templates;

namespace {

// The lambda holds its own copy of the moment, so the clock stays usable after the argument is
// gone and answers the same at each call.
Clock fixed(const QDateTime &when)
{
    return [when] { return when; };
}

// A one-digit day and minute and an hour past twelve: 13:05 on the 1st must come out as "01" and
// "01:05 PM", so the zero padding and the 12-hour clock are both exercised.
const QDateTime kAfternoon(QDate(2026, 12, 1), QTime(13, 5));

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stamps_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        QTest::newRow("afternoon, first of month") << kAfternoon << "Tuesday, December 01, 2026 - 01:05 PM";
        // Hour 0 is written as 12 AM, not 00.
        QTest::newRow("half past midnight")
            << QDateTime(QDate(2027, 1, 10), QTime(0, 30)) << "Sunday, January 10, 2027 - 12:30 AM";
        QTest::newRow("noon") << QDateTime(QDate(2026, 7, 4), QTime(12, 0)) << "Saturday, July 04, 2026 - 12:00 PM";
        // Seconds are dropped, not rounded: 11:59:59 stays 11:59 and doesn't tip over to 12:00 PM.
        QTest::newRow("late morning") << QDateTime(QDate(2026, 5, 31), QTime(11, 59, 59))
                                      << "Sunday, May 31, 2026 - 11:59 AM";
    }
    void stamps()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QCOMPARE(timeDateStamp(fixed(when)), expected);
    }

    void eachStampReadsTheClockAgain()
    {
        int calls = 0;
        // The post-increment makes the first reading 13:05 and the second 13:06.
        const Clock ticking = [&calls] { return kAfternoon.addSecs(60 * calls++); };
        // Date, then time: the time comes from the second reading.
        QCOMPARE(timeDateStamp(ticking), QStringLiteral("Tuesday, December 01, 2026 - 01:06 PM"));
    }

    void footer()
    {
        const QString stamp = QStringLiteral("Tuesday, December 01, 2026 - 01:05 PM");
        QCOMPARE(timeStampFooter(true, fixed(kAfternoon)), "<CENTER><HR><ADDRESS>\r\nCreated: " + stamp
                                                               + "<BR>\r\nLast Updated: " + stamp
                                                               + "\r\n</ADDRESS></CENTER>");
        // The flag changes the case of the tags only; the words between them stay as they are.
        QCOMPARE(timeStampFooter(false, fixed(kAfternoon)), "<center><hr><address>\r\nCreated: " + stamp
                                                                + "<br>\r\nLast Updated: " + stamp
                                                                + "\r\n</address></center>");
    }

    void fastDocumentWrapsTheText()
    {
        const QString footer = timeStampFooter(true, fixed(kAfternoon));
        // With empty text the blank lines on both sides of it remain, which gives three line
        // breaks in a row after the one that ends the BODY line.
        QCOMPARE(fastDocument(QString(), true, fixed(kAfternoon)),
                 "<HTML>\r\n<HEAD>\r\n<TITLE>Document Title</TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n\r\n" + footer
                     + "\r\n\r\n</BODY>\r\n</HTML>");
        const QString lowerFooter = timeStampFooter(false, fixed(kAfternoon));
        // The user's text goes in untouched: its capital B tags survive in a lower-case page.
        QCOMPARE(
            fastDocument(QStringLiteral("Keep <B>this</B>\r\nas is"), false, fixed(kAfternoon)),
            "<html>\r\n<head>\r\n<title>Document Title</title>\r\n</head>\r\n<body>\r\n\r\nKeep <B>this</B>\r\nas is"
            "\r\n\r\n"
                + lowerFooter + "\r\n\r\n</body>\r\n</html>");
    }

    void fastDocumentTwiceNestsTheFirst()
    {
        const QString once = fastDocument(QStringLiteral("x"), true, fixed(kAfternoon));
        const QString twice = fastDocument(once, true, fixed(kAfternoon));
        // The second call treats a finished page as plain text, so the first document sits whole
        // inside the new body.
        QVERIFY(twice.contains("<BODY>\r\n\r\n" + once + "\r\n\r\n<CENTER>"));
        QVERIFY(twice.endsWith(QStringLiteral("</HTML>")));
    }

    void fastFramesWrapsTheText()
    {
        const QString footer = timeStampFooter(true, fixed(kAfternoon));
        QCOMPARE(fastFrames(QStringLiteral("Body"), true, fixed(kAfternoon)),
                 "<HTML>\r\n<HEAD>\r\n<TITLE>Document Title</TITLE>\r\n</HEAD>\r\n\r\n"
                 "<FRAMESET ROWS=\"25%,*\">\r\n"
                 "     <FRAME NAME=\"\" SRC=\"\">\r\n"
                 "     <FRAMESET COLS=\"25%,*\">\r\n"
                 "          <FRAME NAME=\"\" SRC=\"\">\r\n"
                 "          <FRAME NAME=\"\" SRC=\"\">\r\n"
                 "     </FRAMESET>\r\n\r\n"
                 "<NOFRAMES>\r\n<BODY>\r\n\r\nBody\r\n\r\n"
                     + footer + "\r\n\r\n</BODY>\r\n\r\n</NOFRAMES>\r\n</FRAMESET>\r\n</HTML>");
        QVERIFY(
            fastFrames(QString(), false, fixed(kAfternoon)).startsWith("<html>\r\n<head>\r\n<title>Document Title"));
        QVERIFY(fastFrames(QString(), false, fixed(kAfternoon)).contains("     <frameset cols=\"25%,*\">\r\n"));
    }
};

QTEST_APPLESS_MAIN(TestTemplates)
#include "tst_Templates.moc"
