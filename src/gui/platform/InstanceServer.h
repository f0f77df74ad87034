#pragma once

#include "core/shell/InstanceMessage.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QVector>

class QSocketNotifier;

// The running editor's end of the one-editor-per-display socket: it takes
// the files a second start hands over, answers at once, and passes them on
// when no modal dialog is up (they wait until it closes).
//
// Plain POSIX sockets watched by the event loop: a local server from Qt's
// network module would link that module and its dozen libraries into every
// start, before the first window.
class InstanceServer : public QObject
{
    Q_OBJECT
public:
    explicit InstanceServer(QObject *parent = nullptr);
    ~InstanceServer() override;

    // Listens at path, replacing a socket no editor answers on; false when
    // the socket's folder is not private or listening fails.
    bool listen(const QString &path);

Q_SIGNALS:
    void arrived(const InstanceMessage::Message &message);

private:
    struct Connection {
        QSocketNotifier *notifier = nullptr;
        QByteArray buffer;
    };

    bool bindTo(const QByteArray &path);
    void accept();
    void read(int fd);
    void drop(int fd);
    void deliver();

    int m_listener = -1;
    QByteArray m_path;
    QSocketNotifier *m_accepting = nullptr;
    QHash<int, Connection> m_connections;
    QVector<InstanceMessage::Message> m_waiting;
    QTimer m_retry;
};
