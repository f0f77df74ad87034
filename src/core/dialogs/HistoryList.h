#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// The last ten entries a dialog's user confirmed, most recent first, kept
// under "Item1" to "Item10" of one settings section.  "None" counts as absent.
namespace HistoryList {

// The entries to offer, in order; empty when "Item1" is empty or absent.
QStringList loadHistoryList(const SettingsStore &store, const QString &section);
// Makes entry the most recent one (entry must not be empty).
void saveHistoryList(SettingsStore &store, const QString &section, const QString &entry);

} // namespace HistoryList
