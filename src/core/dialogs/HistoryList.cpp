/*
 * Keeps a most-recent-first list in numbered settings of one section. Loading collects the filled
 * items in order; saving moves older items down by one and writes the new entry to "Item1".
 */
#include "core/dialogs/HistoryList.h"

#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"

using SettingKeys::item;

namespace HistoryList {

namespace {
const QString kNone = QStringLiteral("None");
}

QStringList loadHistoryList(const SettingsStore &store, const QString &section)
{
    QStringList out;
    if (store.fetchSetting(section, item(1)).isEmpty())
        return out;
    // The number of settings in the section bounds the numbers tried; gaps are skipped.
    const int n = store.fetchSection(section).size();
    for (int i = 1; i <= n; ++i) {
        const QString v = store.fetchSetting(section, item(i), kNone);
        if (v != kNone && !v.isEmpty())
            out << v;
    }
    return out;
}

void saveHistoryList(SettingsStore &store, const QString &section, const QString &entry)
{
    // "Item10" is never examined: an entry standing only there is added anew
    // and the shift overwrites the old copy.
    int shiftStart = 9;
    for (int n = 9; n >= 1; --n) {
        const QString v = store.fetchSetting(section, item(n), kNone);
        if (v == entry) {
            // An entry found at Item3 gives 2, so only Item1 and Item2 move and the old copy is
            // overwritten; at Item1 nothing moves.
            shiftStart = n - 1;
            break;
        }
        if (v == kNone)
            break;
    }
    // Runs downwards, so each item is copied before it is overwritten.
    for (int k = shiftStart; k >= 1; --k)
        store.storeSetting(section, item(k + 1), store.fetchSetting(section, item(k)));
    store.storeSetting(section, item(1), entry);
}

} // namespace HistoryList
