#pragma once

#include "core/shell/InstanceMessage.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <QVector>

class QLocalServer;
class QLocalSocket;

// The running editor's end of the one-editor-per-display socket: it takes
// the files a second start hands over, answers at once, and passes them on
// when no modal dialog is up (they wait until it closes).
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
    void read(QLocalSocket *socket);
    void deliver();

    QLocalServer *m_server;
    QHash<QLocalSocket *, QByteArray> m_buffers;
    QVector<InstanceMessage::Message> m_waiting;
    QTimer m_retry;
};
