#include "ColorCode.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace ColorCode {

namespace {

QString channel(int v)
{
    QString s = QString::number(v, 16).toUpper();
    if (s.size() == 1)
        s.prepend(QLatin1Char('0'));
    return s;
}

int channelValue(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 255 ? v : 0;
}

} // namespace

QString FormatColorCode(int red, int green, int blue)
{
    return QLatin1Char('#') + channel(red) + channel(green) + channel(blue);
}

std::optional<Rgb> load(const SettingsStore &s)
{
    const QString red = s.FetchSetting(SettingKeys::ColorCodes, SettingKeys::Red);
    if (red.isEmpty())
        return std::nullopt;
    return Rgb{channelValue(red), channelValue(s.FetchSetting(SettingKeys::ColorCodes, SettingKeys::Green)),
               channelValue(s.FetchSetting(SettingKeys::ColorCodes, SettingKeys::Blue))};
}

void store(SettingsStore &s, const Rgb &rgb)
{
    s.StoreSetting(SettingKeys::ColorCodes, SettingKeys::Red, QString::number(rgb.red));
    s.StoreSetting(SettingKeys::ColorCodes, SettingKeys::Green, QString::number(rgb.green));
    s.StoreSetting(SettingKeys::ColorCodes, SettingKeys::Blue, QString::number(rgb.blue));
}

} // namespace ColorCode
