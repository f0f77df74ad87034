#include "ScreenFontSetting.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

using namespace SettingKeys;

ScreenFontSetting ScreenFontSetting::load(const SettingsStore &store)
{
    ScreenFontSetting f;
    const QString name = store.FetchSetting(ScreenFont, FontName, None);
    if (name != None)
        f.name = name;
    const QString size = store.FetchSetting(ScreenFont, FontSize, None);
    if (size != None) {
        bool ok = false;
        const double points = size.toDouble(&ok);
        // A size that is no usable number leaves the editor's own size.
        if (ok && points > 0 && points < 1000)
            f.size = points;
    }
    f.bold = store.FetchBool(ScreenFont, Bold, false);
    f.italic = store.FetchBool(ScreenFont, Italic, false);
    return f;
}

void ScreenFontSetting::store(SettingsStore &s) const
{
    s.StoreSetting(ScreenFont, FontName, name.value_or(None));
    s.StoreSetting(ScreenFont, FontSize, size ? QString::number(*size, 'g', 6) : None);
    s.StoreBool(ScreenFont, Bold, bold);
    s.StoreBool(ScreenFont, Italic, italic);
}
