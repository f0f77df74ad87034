#include "HistoryList.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

using SettingKeys::Item;

namespace HistoryList {

namespace {
const QString kNone = QStringLiteral("None");
}

QStringList LoadHistoryList(const SettingsStore &store, const QString &section)
{
    QStringList out;
    if (store.FetchSetting(section, Item(1)).isEmpty())
        return out;
    const int n = store.FetchSection(section).size();
    for (int i = 1; i <= n; ++i) {
        const QString v = store.FetchSetting(section, Item(i), kNone);
        if (v != kNone && !v.isEmpty())
            out << v;
    }
    return out;
}

void SaveHistoryList(SettingsStore &store, const QString &section, const QString &entry)
{
    // "Item10" is never examined: an entry standing only there is added anew
    // and the shift overwrites the old copy.
    int shiftStart = 9;
    for (int n = 9; n >= 1; --n) {
        const QString v = store.FetchSetting(section, Item(n), kNone);
        if (v == entry) {
            shiftStart = n - 1;
            break;
        }
        if (v == kNone)
            break;
    }
    for (int k = shiftStart; k >= 1; --k)
        store.StoreSetting(section, Item(k + 1), store.FetchSetting(section, Item(k)));
    store.StoreSetting(section, Item(1), entry);
}

} // namespace HistoryList
