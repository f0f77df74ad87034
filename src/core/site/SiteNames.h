#pragma once

#include <QString>
#include <QStringList>

// The class and id names a site uses, for completing selectors and class="".
namespace SiteNames {

struct Names {
    QStringList classes;
    QStringList ids;
};

// The classes and ids the pages under root (and its folders) use, sorted;
// reads at most maxFiles pages and maxBytes in all, skipping hidden folders.
Names scan(const QString &root, int maxFiles = 2000, qint64 maxBytes = 32 * 1024 * 1024);

// The classes defined by the local style sheets a page links (addresses
// relative to pageDir, or file: URLs), each sheet read up to maxBytes.
QStringList classesOfLinkedSheets(QStringView page, const QString &pageDir, qint64 maxBytes = 2 * 1024 * 1024);

} // namespace SiteNames
