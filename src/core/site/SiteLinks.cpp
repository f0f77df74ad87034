/*
 * Finds the broken links in one file's text and works out the edits that keep links leading to
 * their targets when a file or folder moves. Both jobs take the references from the text, set web
 * addresses aside and resolve the rest to absolute paths from the file's own folder. The check
 * then asks a disk cache, shared between threads, whether each path exists and which names its
 * page offers. The move compares paths without asking that cache.
 */
#include "core/site/SiteLinks.h"

#include "core/check/PageProblems.h"
#include "core/site/References.h"
#include "core/text/Counted.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <optional>

namespace SiteLinks {
namespace {

// Catches what is counted as remote before anything is resolved. Other schemes, such as mailto:,
// get past this test and are dropped later by the kind of their target, uncounted.
bool isWebAddress(const QString &value)
{
    const QString v = value.trimmed();
    return v.startsWith(QLatin1String("//")) || v.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)
           || v.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)
           || v.startsWith(QLatin1String("ftp:"), Qt::CaseInsensitive);
}

bool isPage(const QString &path)
{
    static const QStringList endings{QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("xhtml"),
                                     QStringLiteral("php"), QStringLiteral("shtml")};
    return endings.contains(QFileInfo(path).suffix().toLower());
}

// The slash after the root keeps siblings out: with root "/site", "/site/a.html" is inside and
// "/site2/a.html" is not. Only the root is cleaned here, so path must come in clean.
bool inside(const QString &path, const QString &root)
{
    const QString r = QDir::cleanPath(root);
    return path == r || path.startsWith(r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/'));
}

} // namespace

// Answers from the cache, else asks the disk with the mutex released: look() locks the same mutex,
// which is not recursive, so holding it across that call would deadlock. Two threads may thus look
// up one path at once, and the later answer stays.
Disk::Found Disk::find(const QString &path, QString *asWritten)
{
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_found.constFind(path); it != m_found.cend()) {
            if (asWritten)
                *asWritten = it->second;
            return it->first;
        }
    }
    QString written;
    const Found found = look(path, &written);
    if (asWritten)
        *asWritten = written;
    QMutexLocker lock(&m_mutex);
    m_found.insert(path, {found, written});
    return found;
}

Disk::Found Disk::look(const QString &path, QString *asWritten)
{
    const QFileInfo info(path);
    if (info.exists())
        return Found::Yes;
    // Not there as written: perhaps with other letter case, which a case-blind disk would serve.
    const QString folder = info.absolutePath();
    QStringList entries;
    {
        // The listing is made under the lock, so a folder is read once while other threads wait. A
        // folder that is not there lists as empty, which ends in No.
        QMutexLocker lock(&m_mutex);
        auto it = m_folders.constFind(folder);
        if (it == m_folders.cend())
            it = m_folders.insert(folder,
                                  QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        entries = *it;
    }
    const QString name = info.fileName();
    for (const QString &e : std::as_const(entries)) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) {
            if (asWritten)
                *asWritten = e;
            return Found::OtherCase;
        }
    }
    return Found::No;
}

QSet<QString> Disk::targets(const QString &path)
{
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_targets.constFind(path); it != m_targets.cend())
            return *it;
    }
    QString text;
    // m_openTexts is set in the constructor and only read afterwards, so it needs no lock. An open
    // text goes before the file, so ids not yet saved count.
    if (const auto open = m_openTexts.constFind(path); open != m_openTexts.cend())
        text = *open;
    else if (const auto file = SiteSearch::read(path))
        text = file->text;
    const QStringList names = References::fragmentNames(text);
    const QSet<QString> set(names.cbegin(), names.cend());
    QMutexLocker lock(&m_mutex);
    m_targets.insert(path, set);
    return set;
}

// Sends each reference through tests that stop at the first one to settle it, so a reference
// yields at most one problem. The fragment of another page comes last, since it needs a file that
// was found.
Result check(const QString &path, QStringView text, const QString &siteRoot, Disk &disk)
{
    Result out;
    const bool sheet = QFileInfo(path).suffix().compare(QLatin1String("css"), Qt::CaseInsensitive) == 0;
    const QVector<References::Reference> refs = sheet ? References::inStyleSheet(text) : References::inPage(text);
    if (refs.isEmpty())
        return out;
    const QString folder = QFileInfo(path).absolutePath();
    // Read only once there is a problem to place, or a fragment of this page to look for.
    std::optional<PageProblems::Places> places;
    std::optional<QSet<QString>> ownTargets;
    // A site whose pages share a broken link says the same thing many times: one string serves them all.
    QHash<QString, QString> said;
    const auto problem = [&](const References::Reference &r, const QString &message) {
        if (!places)
            places.emplace(text);
        SiteSearch::Hit h;
        h.offset = r.start;
        h.length = r.end - r.start;
        int lineStart = 0;
        places->at(r.start, &h.line, &h.column, &lineStart);
        h.inLine = r.start - lineStart;
        // The message says it all: no copy of the line is kept.
        auto same = said.constFind(message);
        if (same == said.cend())
            same = said.insert(message, message);
        // QString shares its data on assignment, so hits with equal messages hold one buffer.
        h.message = *same;
        out.problems.append(h);
    };
    for (const References::Reference &r : refs) {
        if (isWebAddress(r.value)) {
            ++out.remote;
            continue;
        }
        const References::Target t = References::resolve(r.value, folder, siteRoot);
        if (t.where == References::Target::Where::InPage) {
            // "#" and "#top" are the page's own top.
            if (t.fragment.isEmpty() || t.fragment.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0)
                continue;
            if (!ownTargets) {
                const QStringList names = References::fragmentNames(text);
                ownTargets.emplace(names.cbegin(), names.cend());
            }
            if (!ownTargets->contains(t.fragment))
                problem(r, QStringLiteral("No element has the id \"%1\" in this page").arg(t.fragment));
            continue;
        }
        if (t.where != References::Target::Where::Local)
            continue;
        // Tested before the disk is asked, so a link that leaves the site is reported as such
        // whether or not its file exists.
        if (!inside(t.path, siteRoot)) {
            problem(r, QStringLiteral("The link leads out of the site's folder: ") + r.value);
            continue;
        }
        QString asWritten;
        const Disk::Found found = disk.find(t.path, &asWritten);
        if (found == Disk::Found::No) {
            problem(r, QStringLiteral("No such file: ") + r.value);
            continue;
        }
        if (found == Disk::Found::OtherCase) {
            problem(r, QStringLiteral("No such file: %1 (there is %2, in other letter case, which the server tells "
                                      "apart)")
                           .arg(r.value, asWritten));
            continue;
        }
        // Fragments are looked up in pages only: "guide.pdf#page=2" is done once the file is
        // found. isPage() stands before targets(), which may have to read the whole file.
        if (!t.fragment.isEmpty() && t.fragment.compare(QLatin1String("top"), Qt::CaseInsensitive) != 0
            && isPage(t.path) && !disk.targets(t.path).contains(t.fragment))
            problem(r,
                    QStringLiteral("No element has the id \"%1\" in %2").arg(t.fragment, QFileInfo(t.path).fileName()));
    }
    return out;
}

// Expects from without a trailing slash. With from "/s/a" and to "/s/b", "/s/a/x.html" becomes
// "/s/b/x.html", while "/s/ab.html" stays as it is.
QString moved(const QString &path, const QString &from, const QString &to)
{
    if (path == from)
        return to;
    if (path.startsWith(from + QLatin1Char('/')))
        return to + path.mid(from.size());
    return path;
}

// Resolves each link from the old folder, maps its target through the move and writes it again
// from the new folder. When "/s/a/p.html" moves to "/s/b/c/p.html", "../img/x.png?v=1" resolves to
// "/s/img/x.png", and the edit replaces just "../img/x.png" with "../../img/x.png".
QVector<Edit> moveEdits(const QString &oldPath, QStringView text, const QString &from, const QString &to,
                        const QString &siteRoot)
{
    QVector<Edit> out;
    const bool sheet = QFileInfo(oldPath).suffix().compare(QLatin1String("css"), Qt::CaseInsensitive) == 0;
    const QString oldFolder = QFileInfo(oldPath).absolutePath();
    const QString newFolder = QFileInfo(moved(oldPath, from, to)).absolutePath();
    const QVector<References::Reference> refs = sheet ? References::inStyleSheet(text) : References::inPage(text);
    // Last first, so that applying them in order leaves earlier offsets as they were.
    for (auto it = refs.crbegin(); it != refs.crend(); ++it) {
        const References::Reference &r = *it;
        if (isWebAddress(r.value))
            continue;
        const References::Target t = References::resolve(r.value, oldFolder, siteRoot);
        if (t.where != References::Target::Where::Local
            || r.value.trimmed().startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            continue;
        const QString target = moved(t.path, from, to);
        // Neither end moved, so the link stays as written even where relativeFilePath() would
        // spell it another way.
        if (target == t.path && newFolder == oldFolder)
            continue;
        // The path as written: from the value's first character to its query or fragment.
        const QStringView raw = text.mid(r.start, r.end - r.start);
        int begin = 0;
        while (begin < raw.size() && raw[begin].isSpace())
            ++begin;
        int end = begin;
        while (end < raw.size() && raw[end] != QLatin1Char('?') && raw[end] != QLatin1Char('#') && !raw[end].isSpace())
            ++end;
        const QStringView written = raw.mid(begin, end - begin);
        QString path;
        if (written.startsWith(QLatin1Char('/'))) {
            path = QLatin1Char('/') + QDir(siteRoot).relativeFilePath(target);
        } else {
            path = QDir(newFolder).relativeFilePath(target);
            if (written.startsWith(QLatin1String("./")) && !path.startsWith(QLatin1String("../")))
                path.prepend(QLatin1String("./"));
        }
        // The resolved path is clean and has lost its trailing slash, so the one written is put
        // back.
        if (written.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        // Resolving decoded the %-escapes; a value that used them gets them again, so
        // "my%20pics/a.png" does not come back with a bare space.
        if (written.contains(QLatin1Char('%')))
            path = QString::fromUtf8(QUrl::toPercentEncoding(path, "/!$&'()*+,;=:@~-._"));
        // A page and target that moved together keep their relative path: with "/s/a" moved to
        // "/s/b", "x.png" in "/s/a/p.html" comes out as "x.png" again.
        if (path == written)
            continue;
        out.append({r.start + begin, r.start + end, path});
    }
    return out;
}

QString summary(int broken, int files, int remote)
{
    return QStringLiteral("Link Problems: %1 in %2 (%3 not checked)")
        .arg(counted(broken, "broken link", "broken links"), counted(files, "file", "files"),
             counted(remote, "remote link", "remote links"));
}

} // namespace SiteLinks
