#include "core/site/SiteNames.h"

#include "core/assist/Completion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QUrl>

namespace SiteNames {
namespace {

QString readText(const QString &path, qint64 maxBytes)
{
    QFile f(path);
    if (f.size() > maxBytes || !f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void merge(QStringList *into, QSet<QString> *seen, const QStringList &names)
{
    for (const QString &n : names)
        if (!seen->contains(n)) {
            seen->insert(n);
            into->append(n);
        }
}

} // namespace

Names scan(const QString &root, int maxFiles, qint64 maxBytes)
{
    Names out;
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return out;
    QSet<QString> seenClasses;
    QSet<QString> seenIds;
    int files = 0;
    qint64 bytes = 0;
    QDirIterator it(root,
                    {QStringLiteral("*.html"), QStringLiteral("*.htm"), QStringLiteral("*.xhtml"),
                     QStringLiteral("*.shtml"), QStringLiteral("*.php"), QStringLiteral("*.phtml")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext() && files < maxFiles && bytes < maxBytes) {
        const QString path = it.next();
        if (path.mid(root.size()).contains(QLatin1String("/.")))
            continue;
        const QString text = readText(path, maxBytes - bytes);
        ++files;
        bytes += it.fileInfo().size();
        QStringList classes;
        QStringList ids;
        Completion::namesUsedIn(text, &classes, &ids);
        merge(&out.classes, &seenClasses, classes);
        merge(&out.ids, &seenIds, ids);
    }
    out.classes.sort();
    out.ids.sort();
    return out;
}

QStringList classesOfLinkedSheets(QStringView page, const QString &pageDir, qint64 maxBytes)
{
    QStringList out;
    QSet<QString> seen;
    int sheets = 0;
    for (const QString &href : Completion::linkedStyleSheets(page)) {
        const QUrl url(href);
        QString path;
        if (url.isLocalFile())
            path = url.toLocalFile();
        else if (url.scheme().isEmpty() && !href.startsWith(QLatin1String("//")))
            path = QDir(pageDir).absoluteFilePath(url.path());
        if (path.isEmpty() || pageDir.isEmpty() || ++sheets > 20)
            continue;
        merge(&out, &seen, Completion::classesDefinedIn(readText(path, maxBytes), FileType::Type::Css));
    }
    return out;
}

} // namespace SiteNames
