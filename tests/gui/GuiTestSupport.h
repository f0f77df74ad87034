#pragma once

#include "gui/documents/DocumentWindow.h"
#include "core/settings/SettingsStore.h"
#include "gui/shell/MainFrame.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

// Each test gets its own settings file, so runs never see each other's choices.
struct FreshSettings {
    QTemporaryDir dir;
    FreshSettings() { SettingsStore::setInstancePath(dir.filePath(QStringLiteral("settings.ini"))); }
    SettingsStore &store() { return SettingsStore::instance(); }
};

inline void trigger(DocumentWindow *w, const char *name, int index = -1)
{
    QAction *a = w->menus().action(QString::fromLatin1(name), index);
    QVERIFY2(a, name);
    a->trigger();
}
