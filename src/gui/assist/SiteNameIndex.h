#pragma once

#include "core/site/SiteNames.h"

#include <QElapsedTimer>
#include <QObject>

// The classes and ids of one site's pages, read on a worker thread when
// completion first asks for a folder and again once they may be stale.
class SiteNameIndex : public QObject
{
    Q_OBJECT
public:
    static SiteNameIndex *instance();

    // What is known of root now (nothing until its first reading ends); starts a reading when due.
    SiteNames::Names names(const QString &root);

Q_SIGNALS:
    void updated();

private:
    using QObject::QObject;
    void read(const QString &root);

    QString m_root;
    SiteNames::Names m_names;
    QElapsedTimer m_age;
    bool m_reading = false;
};
