#include "gui/platform/InstanceServer.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>

InstanceServer::InstanceServer(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            m_buffers.insert(s, QByteArray());
            connect(s, &QLocalSocket::readyRead, this, [this, s] { read(s); });
            connect(s, &QLocalSocket::disconnected, this, [this, s] {
                m_buffers.remove(s);
                s->deleteLater();
            });
        }
    });
    m_retry.setInterval(200);
    connect(&m_retry, &QTimer::timeout, this, &InstanceServer::deliver);
}

InstanceServer::~InstanceServer()
{
    m_server->close();
}

bool InstanceServer::listen(const QString &path)
{
    if (!InstanceMessage::prepareFolder(path))
        return false;
    if (m_server->listen(path))
        return true;
    // Left by an editor that ended without closing it: the caller found no one answering there.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void InstanceServer::read(QLocalSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    InstanceMessage::Message message;
    switch (InstanceMessage::decode(buffer, &message)) {
    case InstanceMessage::Read::NeedMore:
        return;
    case InstanceMessage::Read::Garbage:
        // Dropped, and the connection with it.
        m_buffers.remove(socket);
        socket->abort();
        return;
    case InstanceMessage::Read::Complete:
        break;
    }
    socket->write("+");
    socket->flush();
    m_waiting.append(message);
    deliver();
}

void InstanceServer::deliver()
{
    // A dialog the user is answering keeps the files waiting until it closes.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        m_retry.start();
        return;
    }
    m_retry.stop();
    const QVector<InstanceMessage::Message> ready = std::exchange(m_waiting, {});
    for (const auto &m : ready)
        Q_EMIT arrived(m);
}
