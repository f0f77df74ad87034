/*
 * Keeps the recent list as numbered settings rewritten in place, with the store as the only state.
 */
#include "core/documents/RecentFiles.h"

#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"

namespace RecentFiles {

void addRecentFile(SettingsStore &store, const QString &name)
{
    // Only entries 1 to 3 are looked at: a name equal to entry 4 is covered
    // when entry 3 moves down onto it.
    int n = Count - 1;
    for (int i = Count - 1; i >= 1; --i) {
        if (store.fetchSetting(SettingKeys::RecentFiles, SettingKeys::recentFile(i)) == name) {
            n = i - 1;
            break;
        }
    }
    // Runs from the highest slot down, so each value is copied before its own slot is overwritten.
    // With A, B, C, D stored, adding C gives n = 2: B goes to 3, A to 2, C to 1, and D stays.
    for (int k = n; k >= 1; --k) {
        const QString value = store.fetchSetting(SettingKeys::RecentFiles, SettingKeys::recentFile(k));
        if (!value.isEmpty())
            store.storeSetting(SettingKeys::RecentFiles, SettingKeys::recentFile(k + 1), value);
    }
    store.storeSetting(SettingKeys::RecentFiles, SettingKeys::recentFile(1), name);
}

QStringList entries(const SettingsStore &store)
{
    QStringList out;
    if (store.fetchSetting(SettingKeys::RecentFiles, SettingKeys::recentFile(1)).isEmpty())
        return out;
    // The order is the one the section yields, not sorted here.
    for (const auto &e : store.fetchSection(SettingKeys::RecentFiles)) {
        if (out.size() == Count)
            break;
        out << e.second;
    }
    return out;
}

} // namespace RecentFiles
