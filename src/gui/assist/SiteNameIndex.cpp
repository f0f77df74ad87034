/*
 * Caches the names found under one folder and answers from that cache at once, while a pool thread
 * scans the folder. The result is posted back to the application's thread, which alone stores it
 * and emits updated(). m_reading keeps a second scan from starting before the first has reported.
 */
#include "gui/assist/SiteNameIndex.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace {
// A reading this old may miss saved changes; the next request reads again.
constexpr qint64 kStaleMs = 10000;
} // namespace

SiteNameIndex *SiteNameIndex::instance()
{
    // The application owns the index and deletes it; the QPointer then turns null instead of
    // dangling.
    static QPointer<SiteNameIndex> index;
    if (!index)
        index = new SiteNameIndex(QCoreApplication::instance());
    return index;
}

SiteNames::Names SiteNameIndex::names(const QString &root)
{
    if (root != m_root) {
        m_root = root;
        m_names = {};
        m_age.invalidate();
    }
    if (!m_reading && (!m_age.isValid() || m_age.elapsed() > kStaleMs))
        read(root);
    return m_names;
}

void SiteNameIndex::read(const QString &root)
{
    m_reading = true;
    QPointer<SiteNameIndex> self(this);
    QThreadPool::globalInstance()->start([self, root] {
        SiteNames::Names names = SiteNames::scan(root);
        // The application outlives the index; its events end with it.
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [self, root, names = std::move(names)] {
                if (!self)
                    return;
                self->m_reading = false;
                // The folder changed during the scan: the result is dropped and m_age stays
                // invalid, so the next names() call reads again.
                if (root != self->m_root)
                    return;
                self->m_names = names;
                self->m_age.start();
                Q_EMIT self->updated();
            },
            Qt::QueuedConnection);
    });
}
