#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Page skeletons and the time stamp.  The clock is passed in so the stamps can
// be checked exactly; every date and every time is a separate reading of it.
namespace Templates {

using Clock = std::function<QDateTime()>;
Clock systemClock();

// "Sunday, December 13, 2026": weekday and month always in English, since the
// stamp goes into a web page rather than the user's own interface.
QString dateText(const QDateTime &when);
// "01:05 PM"
QString timeText(const QDateTime &when);
// D + " - " + T
QString timeDateStamp(const Clock &clock);

QString timeStampFooter(bool uppercase, const Clock &clock);
QString fastDocument(const QString &text, bool uppercase, const Clock &clock);
QString fastFrames(const QString &text, bool uppercase, const Clock &clock);

} // namespace Templates
