#include "RecentFiles.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"


namespace RecentFiles {

void AddRecentFile(SettingsStore &store, const QString &name)
{
    // Only entries 1 to 3 are looked at: a name equal to entry 4 is covered
    // when entry 3 moves down onto it.
    int n = Count - 1;
    for (int i = Count - 1; i >= 1; --i) {
        if (store.FetchSetting(SettingKeys::RecentFiles, SettingKeys::RecentFile(i)) == name) {
            n = i - 1;
            break;
        }
    }
    for (int k = n; k >= 1; --k) {
        const QString value = store.FetchSetting(SettingKeys::RecentFiles, SettingKeys::RecentFile(k));
        if (!value.isEmpty())
            store.StoreSetting(SettingKeys::RecentFiles, SettingKeys::RecentFile(k + 1), value);
    }
    store.StoreSetting(SettingKeys::RecentFiles, SettingKeys::RecentFile(1), name);
}

QStringList entries(const SettingsStore &store)
{
    QStringList out;
    if (store.FetchSetting(SettingKeys::RecentFiles, SettingKeys::RecentFile(1)).isEmpty())
        return out;
    for (const auto &e : store.FetchSection(SettingKeys::RecentFiles)) {
        if (out.size() == Count)
            break;
        out << e.second;
    }
    return out;
}

} // namespace RecentFiles
