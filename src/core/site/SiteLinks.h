#pragma once

#include "core/site/SiteSearch.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QVector>

#include <utility>

// The links of a site's pages and style sheets checked against its files:
// local files that are not there, there only in other letter case, outside
// the site's folder, and fragments that name nothing in their page.  Remote
// addresses are counted, never fetched.
namespace SiteLinks {

// What the disk says of the files links lead to, asked from several threads;
// every answer is kept for the run.
class Disk
{
public:
    // Open documents' texts by path: their pages' ids are read from them.
    explicit Disk(const QHash<QString, QString> &openTexts = {}) : m_openTexts(openTexts) {}
    enum class Found { Yes, OtherCase, No };
    // asWritten: for OtherCase, the name as the folder holds it.
    Found find(const QString &path, QString *asWritten = nullptr);
    // The ids and a names of a page (its open text, else its file).
    QSet<QString> targets(const QString &path);

private:
    Found look(const QString &path, QString *asWritten);
    QMutex m_mutex;
    QHash<QString, std::pair<Found, QString>> m_found;
    QHash<QString, QString> m_openTexts;
    QHash<QString, QStringList> m_folders; // a folder's entries
    QHash<QString, QSet<QString>> m_targets;
};

struct Result {
    QVector<SiteSearch::Hit> problems; // each with its message and place, no line text
    int remote = 0;                    // web addresses, not checked
};

// The broken links of one file of the site whose folder is siteRoot.
Result check(const QString &path, QStringView text, const QString &siteRoot, Disk &disk);

// A file or folder moved from `from` to `to` (both absolute): the edits of
// one file's links (the file as it was, at oldPath) that keep them leading
// where they led.  Links to what moved follow it; a file that moved itself
// has its relative links written from its new place.  Only a value's path
// changes: its query, fragment, "./", trailing "/" and root-relative form stay.
struct Edit {
    int start; // in the file's text
    int end;
    QString text;
};
QVector<Edit> moveEdits(const QString &oldPath, QStringView text, const QString &from, const QString &to,
                        const QString &siteRoot);
// Where a path is after the move.
QString moved(const QString &path, const QString &from, const QString &to);

// "Link Problems: 3 broken links in 2 files (5 remote links not checked)".
QString summary(int broken, int files, int remote);

} // namespace SiteLinks
