/*
 * Gathers class and id names from files on disk, leaving the parsing of pages and style sheets to
 * Completion. scan() walks a folder tree under a file and a byte limit, while
 * classesOfLinkedSheets() follows the links of a single page. Both load files through readText(),
 * where a file that is too large or cannot be opened simply contributes no names.
 */
#include "core/site/SiteNames.h"

#include "core/assist/Completion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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

} // namespace

Names scan(const QString &root, int maxFiles, qint64 maxBytes)
{
    Names out;
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return out;
    int files = 0;
    qint64 bytes = 0;
    QDirIterator it(root,
                    {QStringLiteral("*.html"), QStringLiteral("*.htm"), QStringLiteral("*.xhtml"),
                     QStringLiteral("*.shtml"), QStringLiteral("*.php"), QStringLiteral("*.phtml")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext() && files < maxFiles && bytes < maxBytes) {
        const QString path = it.next();
        const QString text = readText(path, maxBytes - bytes);
        // Pages that could not be read count towards maxFiles as well.
        ++files;
        bytes += it.fileInfo().size();
        Completion::namesUsedIn(text, &out.classes, &out.ids);
    }
    out.classes.sort();
    out.ids.sort();
    return out;
}

QStringList classesOfLinkedSheets(QStringView page, const QString &pageDir, qint64 maxBytes)
{
    QStringList out;
    int sheets = 0;
    for (const QString &href : Completion::linkedStyleSheets(page)) {
        const QUrl url(href);
        QString path;
        if (url.isLocalFile())
            path = url.toLocalFile();
        else if (url.scheme().isEmpty() && !href.startsWith(QLatin1String("//")))
            path = QDir(pageDir).absoluteFilePath(url.path());
        // The counter comes last so that links without a local path do not use up the limit of 20.
        if (path.isEmpty() || pageDir.isEmpty() || ++sheets > 20)
            continue;
        out += Completion::classesDefinedIn(readText(path, maxBytes), FileType::Type::Css);
    }
    out.removeDuplicates();
    return out;
}

} // namespace SiteNames
