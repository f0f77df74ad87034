/*
 * Saves the list of open documents as one JSON object and loads it again. write() builds the whole
 * tree in memory before it touches the disk, and read() accepts whatever it finds, putting
 * defaults in place of missing or mistyped values. stateName() and stateFrom() must stay in step,
 * since the names they share are the stored format.
 */
#include "core/site/Session.h"

#include "core/settings/UserPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace Session {
namespace {

QString stateName(WindowState s)
{
    switch (s) {
    case WindowState::Maximized:
        return QStringLiteral("maximized");
    case WindowState::Minimized:
        return QStringLiteral("minimized");
    case WindowState::Normal:
        break;
    }
    return QStringLiteral("normal");
}

WindowState stateFrom(const QString &name)
{
    if (name == QLatin1String("maximized"))
        return WindowState::Maximized;
    if (name == QLatin1String("minimized"))
        return WindowState::Minimized;
    // Unknown or missing names end up here too, so an unfamiliar state opens as a normal window.
    return WindowState::Normal;
}

} // namespace

QString defaultPath()
{
    return UserPaths::stateFolder() + QStringLiteral("/session.json");
}

bool write(const QString &path, const List &list, QString *error)
{
    QJsonArray docs;
    for (const Document &d : list.documents) {
        QJsonObject o;
        o.insert(QStringLiteral("path"), d.path);
        o.insert(QStringLiteral("caret"), d.caret);
        o.insert(QStringLiteral("firstLine"), d.firstLine);
        o.insert(QStringLiteral("state"), stateName(d.state));
        // A rectangle without a positive width and height is left out; read() then leaves the
        // geometry at its null default.
        if (d.geometry.isValid())
            o.insert(QStringLiteral("geometry"),
                     QJsonArray{d.geometry.x(), d.geometry.y(), d.geometry.width(), d.geometry.height()});
        docs.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("documents"), docs);
    root.insert(QStringLiteral("active"), list.active);
    // The result is not checked here: if the folder is still missing, open() below fails and
    // reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit(), so a failure at any of these steps leaves
    // the previous session file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

List read(const QString &path)
{
    List list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return list;
    // Malformed JSON yields a null document and thus an empty object, so the result is an empty
    // list with no active entry.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    int active = root.value(QStringLiteral("active")).toInt(-1);
    int index = 0;
    for (const QJsonValue &v : root.value(QStringLiteral("documents")).toArray()) {
        const QJsonObject o = v.toObject();
        Document d;
        d.path = o.value(QStringLiteral("path")).toString();
        if (d.path.isEmpty()) {
            if (index < active)
                --active;
            else if (index == active)
                active = -1;
            ++index;
            continue;
        }
        // Only the lower bound is enforced, as the document itself is not opened here.
        d.caret = qMax(0, o.value(QStringLiteral("caret")).toInt());
        d.firstLine = qMax(0, o.value(QStringLiteral("firstLine")).toInt());
        d.state = stateFrom(o.value(QStringLiteral("state")).toString());
        const QJsonArray g = o.value(QStringLiteral("geometry")).toArray();
        if (g.size() == 4)
            d.geometry = QRect(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
        list.documents.append(d);
        ++index;
    }
    // Callers can rely on active being either -1 or a valid index into documents.
    list.active = active >= 0 && active < list.documents.size() ? active : -1;
    return list;
}

} // namespace Session
