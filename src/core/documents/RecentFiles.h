#pragma once

#include <QStringList>

class SettingsStore;

// The four most recently opened or newly saved files, most recent first,
// kept in the settings store exactly as the file dialog gave them.
namespace RecentFiles {

constexpr int Count = 4;

// Makes name the first entry.  An entry already among the first three moves
// up without a duplicate; otherwise the list shifts and the fourth drops out.
void addRecentFile(SettingsStore &store, const QString &name);

// The stored entries in menu order; empty while "RecentFile1" is empty.
QStringList entries(const SettingsStore &store);

} // namespace RecentFiles
