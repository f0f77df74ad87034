#include "gui/platform/InstanceServer.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

InstanceServer::InstanceServer(QObject *parent) : QObject(parent)
{
    m_retry.setInterval(200);
    connect(&m_retry, &QTimer::timeout, this, &InstanceServer::deliver);
}

InstanceServer::~InstanceServer()
{
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        delete it->notifier;
        ::close(it.key());
    }
    if (m_listener >= 0) {
        delete m_accepting;
        ::close(m_listener);
        // The socket goes with the editor, so the next start does not knock on it.
        ::unlink(m_path.constData());
    }
}

bool InstanceServer::listen(const QString &path)
{
    if (m_listener >= 0 || !InstanceMessage::prepareFolder(path))
        return false;
    const QByteArray name = QFile::encodeName(path);
    if (bindTo(name))
        return true;
    // Left by an editor that ended without closing it: the caller found no one answering there.
    if (errno != EADDRINUSE)
        return false;
    ::unlink(name.constData());
    return bindTo(name);
}

bool InstanceServer::bindTo(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::chmod(path.constData(), 0600) != 0
        || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    m_listener = fd;
    m_path = path;
    m_accepting = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_accepting, &QSocketNotifier::activated, this, &InstanceServer::accept);
    return true;
}

void InstanceServer::accept()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: no more waiting; anything else: the next knock tries again
        }
        Connection c;
        c.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(c.notifier, &QSocketNotifier::activated, this, [this, fd] { read(fd); });
        m_connections.insert(fd, c);
    }
}

void InstanceServer::read(int fd)
{
    auto it = m_connections.find(fd);
    if (it == m_connections.end())
        return;
    char chunk[65536];
    // A sender that never stops is read no further than one message's worth.
    while (it->buffer.size() <= 4 + InstanceMessage::MaxBytes) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            it->buffer.append(chunk, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // Closed before a whole message, or failed: nothing to take.
        drop(fd);
        return;
    }
    InstanceMessage::Message message;
    switch (InstanceMessage::decode(it->buffer, &message)) {
    case InstanceMessage::Read::NeedMore:
        return;
    case InstanceMessage::Read::Garbage:
        // Dropped, and the connection with it.
        drop(fd);
        return;
    case InstanceMessage::Read::Complete:
        break;
    }
    ::send(fd, "+", 1, MSG_NOSIGNAL);
    drop(fd);
    m_waiting.append(message);
    deliver();
}

void InstanceServer::drop(int fd)
{
    const auto it = m_connections.find(fd);
    if (it == m_connections.end())
        return;
    // Deleted later: this may run inside the notifier's own signal.
    it->notifier->setEnabled(false);
    it->notifier->deleteLater();
    m_connections.erase(it);
    ::close(fd);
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
