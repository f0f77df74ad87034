#pragma once

#include "core/shell/CommandLine.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// What a second start hands to the editor already running for the user on
// the same display: the files with their places, standard input's text and
// the desktop's startup id.  On the wire a message is its length (four
// bytes, big-endian) and then JSON; anything else is dropped.
namespace InstanceMessage {

struct Message {
    QVector<CommandLine::File> files;
    QString input;     // standard input's text when a file is "-"
    QString startupId; // DESKTOP_STARTUP_ID or XDG_ACTIVATION_TOKEN
};

// Larger messages are refused whole.
constexpr qint64 MaxBytes = qint64(64) * 1024 * 1024;

QByteArray encode(const Message &message);

enum class Read { Complete, NeedMore, Garbage };
// Takes one message from the front of buffer when it is all there.
Read decode(QByteArray &buffer, Message *message);

// The socket's path for this user and display: in $XDG_RUNTIME_DIR (else a
// private folder under /tmp), named after the display.
QString socketPath();
// A private folder for the socket (0700), made when missing; false when it
// cannot be had or belongs to someone else.
bool prepareFolder(const QString &socketPath);

// Sends the message to a running editor and waits for its answer; false
// when none answers within timeoutMs (none runs, or a stale socket).
bool handOver(const QString &socketPath, const QByteArray &message, int timeoutMs);

} // namespace InstanceMessage
