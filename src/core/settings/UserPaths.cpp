/*
 * Works out the per-user folders from the environment, with the user database as a second source
 * for the home folder. The public folder functions go through under(), which prefers an absolute
 * XDG variable to a subfolder of home(). Nothing is cached and no folder is created here, so a
 * caller has to make the folder before writing into it.
 */
#include "core/settings/UserPaths.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace UserPaths {

namespace {

QString fromEnvironment(const char *name)
{
    // An unset variable reads as an empty string, which is not absolute either, so unset, empty
    // and relative values all come back empty.
    const QString value = qEnvironmentVariable(name);
    // The XDG rules ignore relative paths.
    return QDir::isAbsolutePath(value) ? value : QString();
}

QString under(const char *variable, const QString &fallback)
{
    const QString base = fromEnvironment(variable);
    // With no XDG_CONFIG_HOME and HOME=/home/me, configFolder() gives
    // /home/me/.config/html-quendle.
    return (base.isEmpty() ? home() + fallback : base) + QStringLiteral("/html-quendle");
}

} // namespace

QString home()
{
    const QString fromHome = fromEnvironment("HOME");
    if (!fromHome.isEmpty() && fromHome != QStringLiteral("/"))
        return fromHome;
    // The entry lies in static storage that a later lookup may overwrite, so its folder is copied
    // out at once.
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        const QString dir = QFile::decodeName(entry->pw_dir);
        if (dir != QStringLiteral("/"))
            return dir;
    }
    // No usable home at all: a private folder that always exists, not the root folder.
    return QDir::tempPath() + QStringLiteral("/html-quendle-") + QString::number(::getuid());
}

QString configFolder()
{
    return under("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString dataFolder()
{
    return under("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString stateFolder()
{
    return under("XDG_STATE_HOME", QStringLiteral("/.local/state"));
}

QString previewFolder()
{
    return under("XDG_CACHE_HOME", QStringLiteral("/.cache")) + QStringLiteral("/preview");
}

QString recoveryFolder()
{
    return stateFolder() + QStringLiteral("/recovery");
}

} // namespace UserPaths
