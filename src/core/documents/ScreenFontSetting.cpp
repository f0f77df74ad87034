/*
 * Maps the font to four settings and back, with None standing for an absent name or size in both
 * directions.
 */
#include "core/documents/ScreenFontSetting.h"

#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"

using namespace SettingKeys;

ScreenFontSetting ScreenFontSetting::load(const SettingsStore &store)
{
    ScreenFontSetting f;
    const QString name = store.fetchSetting(ScreenFont, FontName, None);
    if (name != None)
        f.name = name;
    const QString size = store.fetchSetting(ScreenFont, FontSize, None);
    if (size != None) {
        bool ok = false;
        // Infinity and NaN can parse with ok set, but the range test below turns them away too.
        const double points = size.toDouble(&ok);
        // A size that is no usable number leaves the editor's own size.
        if (ok && points > 0 && points < 1000)
            f.size = points;
    }
    f.bold = store.fetchBool(ScreenFont, Bold, false);
    f.italic = store.fetchBool(ScreenFont, Italic, false);
    return f;
}

void ScreenFontSetting::store(SettingsStore &s) const
{
    s.storeSetting(ScreenFont, FontName, name.value_or(None));
    // Keeps six significant digits: 10.5 is stored as "10.5", 10.123456 as "10.1235".
    s.storeSetting(ScreenFont, FontSize, size ? QString::number(*size, 'g', 6) : None);
    s.storeBool(ScreenFont, Bold, bold);
    s.storeBool(ScreenFont, Italic, italic);
}
