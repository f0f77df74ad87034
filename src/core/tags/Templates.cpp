/*
 * Builds the date and time stamp and two page skeletons, one plain and one with frames. Both
 * skeletons are lists of lines, put together from a shared head and body and joined with CRLF at
 * the end. Fixed markup goes through cased, while the user's text, the title words and the stamps
 * keep their own case. The clock is called anew for each part of a stamp, so its readings follow
 * the order of the calls.
 */
#include "core/tags/Templates.h"

#include "core/tags/TagBuilder.h"

#include <QStringList>

namespace Templates {

namespace {

const char *const kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

QString cased(const char *markup, bool uppercase)
{
    return TagBuilder::caseTag(QString::fromLatin1(markup), uppercase);
}

QString titleLine(bool uppercase)
{
    return cased("<title>", uppercase) + QStringLiteral("Document Title") + cased("</title>", uppercase);
}

QString stamp(const Clock &clock)
{
    // Two readings, date first: a scripted clock must supply two values for each stamp.
    const QString d = dateText(clock());
    const QString t = timeText(clock());
    return d + QStringLiteral(" - ") + t;
}

} // namespace

Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

QString dateText(const QDateTime &when)
{
    // Qt counts weekdays from Monday as 1 and months from January as 1, hence the minus one into
    // the tables. The date must be valid, since an invalid one reports 0 for both and has no
    // entry.
    const QDate d = when.date();
    return QString::fromLatin1(kWeekdays[d.dayOfWeek() - 1]) + QStringLiteral(", ")
           + QString::fromLatin1(kMonths[d.month() - 1]) + QLatin1Char(' ')
           + QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) + QStringLiteral(", ")
           + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString timeText(const QDateTime &when)
{
    const QTime t = when.time();
    // Twelve-hour clock: 13 gives 1, while 0 and 12 both give 0 and are shown as 12. So 00:05
    // reads "12:05 AM" and 12:05 reads "12:05 PM".
    int hour = t.hour() % 12;
    if (hour == 0)
        hour = 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString timeDateStamp(const Clock &clock)
{
    return stamp(clock);
}

QString timeStampFooter(bool uppercase, const Clock &clock)
{
    // The braces evaluate in order, so the Created stamp takes the first two clock readings and
    // Last Updated the next two.
    const QStringList lines{
        cased("<center><hr><address>", uppercase),
        QStringLiteral("Created: ") + stamp(clock) + cased("<br>", uppercase),
        QStringLiteral("Last Updated: ") + stamp(clock),
        cased("</address></center>", uppercase),
    };
    return lines.join(TagBuilder::CrLf);
}

namespace {

// The lines both templates open with.
QStringList pageHead(bool uppercase)
{
    return {cased("<html>", uppercase), cased("<head>", uppercase), titleLine(uppercase), cased("</head>", uppercase)};
}

// The body that holds the user's text and the time stamp, in both templates.
QStringList pageBody(const QString &text, bool uppercase, const Clock &clock)
{
    // Each empty string becomes a blank line in the join. The footer is one entry that already
    // holds its own CRLFs.
    return {cased("<body>", uppercase), QString(), text, QString(), timeStampFooter(uppercase, clock), QString(),
            cased("</body>", uppercase)};
}

} // namespace

QString fastDocument(const QString &text, bool uppercase, const Clock &clock)
{
    const QStringList lines =
        pageHead(uppercase) + pageBody(text, uppercase, clock) + QStringList{cased("</html>", uppercase)};
    return lines.join(TagBuilder::CrLf);
}

QString fastFrames(const QString &text, bool uppercase, const Clock &clock)
{
    // The outer frameset stays open here, because noframes with the body sits inside it; the tail
    // closes both. Only the inner, column frameset is closed in this list.
    const QStringList frames{
        QString(),
        cased("<frameset rows=\"25%,*\">", uppercase),
        cased("     <frame name=\"\" src=\"\">", uppercase),
        cased("     <frameset cols=\"25%,*\">", uppercase),
        cased("          <frame name=\"\" src=\"\">", uppercase),
        cased("          <frame name=\"\" src=\"\">", uppercase),
        cased("     </frameset>", uppercase),
        QString(),
        cased("<noframes>", uppercase),
    };
    const QStringList tail{QString(), cased("</noframes>", uppercase), cased("</frameset>", uppercase),
                           cased("</html>", uppercase)};
    return (pageHead(uppercase) + frames + pageBody(text, uppercase, clock) + tail).join(TagBuilder::CrLf);
}

} // namespace Templates
