/*
 * Passes a second start's request to the running editor through a local socket. socketPath()
 * derives the name from the environment and prepareFolder() makes its folder private. encode()
 * frames a message for handOver(), which sends it and waits for a one-byte answer, while decode()
 * takes the frame apart from a buffer of received bytes. Both sides must see the same runtime
 * folder and display variables, or they arrive at different sockets.
 */
#include "core/shell/InstanceMessage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace InstanceMessage {

QByteArray encode(const Message &message)
{
    QJsonArray files;
    for (const auto &f : message.files) {
        QJsonObject o;
        o.insert(QStringLiteral("path"), f.path);
        o.insert(QStringLiteral("line"), f.line);
        o.insert(QStringLiteral("column"), f.column);
        o.insert(QStringLiteral("input"), f.input);
        files.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("files"), files);
    root.insert(QStringLiteral("input"), message.input);
    root.insert(QStringLiteral("startupId"), message.startupId);
    const QByteArray body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // Four zero bytes hold the place of the length, which counts the body alone: a body of 300
    // bytes starts with 00 00 01 2C.
    QByteArray out(4, '\0');
    qToBigEndian(quint32(body.size()), out.data());
    return out + body;
}

// After NeedMore the buffer is unchanged, so the caller can append more bytes and call again. A
// frame whose length is acceptable is removed before its JSON is checked, even if the result is
// then Garbage.
Read decode(QByteArray &buffer, Message *message)
{
    if (buffer.size() < 4)
        return Read::NeedMore;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    // Checked before waiting for the body, so an oversized length is refused at once and 4 +
    // length cannot wrap round.
    if (length > MaxBytes)
        return Read::Garbage;
    if (buffer.size() < qsizetype(4 + length))
        return Read::NeedMore;
    const QByteArray body = buffer.mid(4, length);
    buffer.remove(0, 4 + length);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return Read::Garbage;
    const QJsonObject root = doc.object();
    Message m;
    for (const QJsonValue &v : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject o = v.toObject();
        CommandLine::File f;
        f.path = o.value(QStringLiteral("path")).toString();
        // A missing or non-numeric value reads as 0, and a negative one is raised to 0, so both
        // mean no place given.
        f.line = qMax(0, o.value(QStringLiteral("line")).toInt());
        f.column = qMax(0, o.value(QStringLiteral("column")).toInt());
        f.input = o.value(QStringLiteral("input")).toBool();
        // Only absolute names: a relative one would be taken in the running editor's folder.
        // QDir takes ":x" for absolute too (a Qt resource): only "/" will do.
        if (!f.input && !f.path.startsWith(QLatin1Char('/')))
            return Read::Garbage;
        m.files.append(f);
    }
    m.input = root.value(QStringLiteral("input")).toString();
    m.startupId = root.value(QStringLiteral("startupId")).toString();
    // Written only after the whole message has passed, so Garbage leaves the caller's value as it
    // was. A null pointer just drops the message.
    if (message)
        *message = m;
    return Read::Complete;
}

QString socketPath()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The temporary folder is shared between users, so the user id goes into the name there.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::tempPath() + QStringLiteral("/html-quendle-") + QString::number(::getuid());
    else
        folder += QStringLiteral("/html-quendle");
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    // Display ":0" becomes "_0" and the socket "editor-_0". Slashes are replaced too, so a display
    // given as a path still makes a single file name.
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return folder + QStringLiteral("/editor-") + (display.isEmpty() ? QStringLiteral("none") : display);
}

bool prepareFolder(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // Makes one level only, so the parent must exist. An existing name is not an error yet; the
    // checks below decide whether it will do.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat() looks at the name itself, so a symbolic link fails the folder test even when it
    // points to a folder.
    struct stat st {
    };
    // Someone else's folder, or one others may write to, is no place for it.
    if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // The mask picks the rights of group and others: 0755 leaves 055 and is tightened to 0700,
    // while 0700 leaves 0 and needs no change.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.constData(), 0700) != 0)
        return false;
    return true;
}

bool handOver(const QString &path, const QByteArray &message, int timeoutMs)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name as long as the array is refused too, since the last byte must stay the zero that
    // address{} put there.
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0) {
        qsizetype sent = 0;
        // send() may take only part of the message, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a signal that
        // would end the program.
        while (sent < message.size()) {
            const ssize_t n = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            sent += n;
        }
        // The running editor answers one byte once it has the message.
        pollfd p{fd, POLLIN, 0};
        while (sent == message.size() && !answered) {
            // The clock started before connect(), so time spent connecting and sending comes off
            // the wait for the answer.
            const int left = timeoutMs - int(clock.elapsed());
            if (left <= 0 || ::poll(&p, 1, left) <= 0)
                break;
            char ack = 0;
            // A closed connection gives 0 bytes and counts as no answer, as does any byte other
            // than '+'.
            answered = ::recv(fd, &ack, 1, 0) == 1 && ack == '+';
            if (!answered)
                break;
        }
    }
    ::close(fd);
    return answered;
}

} // namespace InstanceMessage
