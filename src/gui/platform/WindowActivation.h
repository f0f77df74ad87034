#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Brings a window to the front for a request that came from elsewhere (a
// second start): raised and activated, with the desktop's startup id when
// it passed one, so focus-stealing prevention lets it through and the
// launcher's busy cursor ends.
namespace WindowActivation {

void activate(QWidget *window, const QString &startupId);

// The time of the user's action that a startup id carries ("..._TIME1234"); 0 when none.
unsigned long timeOf(const QString &startupId);

// The X11 startup-notification message that ends a launch: "remove: ID=..." with
// spaces, quotes and backslashes escaped.
QByteArray removeMessage(const QString &startupId);

} // namespace WindowActivation
