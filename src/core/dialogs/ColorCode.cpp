/*
 * Turns colour channels into a hexadecimal code and keeps the last colour in the settings. There
 * the three channels stand as separate decimal texts, which load reads back and checks one by one.
 */
#include "core/dialogs/ColorCode.h"

#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"

namespace ColorCode {

namespace {

QString channel(int v)
{
    // Channels below 16 give one digit, so 10 becomes "A" and then "0A"; without the zero the code
    // would be shorter than six digits.
    QString s = QString::number(v, 16).toUpper();
    if (s.size() == 1)
        s.prepend(QLatin1Char('0'));
    return s;
}

int channelValue(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // A text such as "300" or "12x" gives 0 for its own channel and leaves the others alone.
    return ok && v >= 0 && v <= 255 ? v : 0;
}

} // namespace

QString formatColorCode(int red, int green, int blue)
{
    return QLatin1Char('#') + channel(red) + channel(green) + channel(blue);
}

std::optional<Rgb> load(const SettingsStore &s)
{
    const QString red = s.fetchSetting(SettingKeys::ColorCodes, SettingKeys::Red);
    if (red.isEmpty())
        return std::nullopt;
    return Rgb{channelValue(red), channelValue(s.fetchSetting(SettingKeys::ColorCodes, SettingKeys::Green)),
               channelValue(s.fetchSetting(SettingKeys::ColorCodes, SettingKeys::Blue))};
}

void store(SettingsStore &s, const Rgb &rgb)
{
    s.storeSetting(SettingKeys::ColorCodes, SettingKeys::Red, QString::number(rgb.red));
    s.storeSetting(SettingKeys::ColorCodes, SettingKeys::Green, QString::number(rgb.green));
    s.storeSetting(SettingKeys::ColorCodes, SettingKeys::Blue, QString::number(rgb.blue));
}

} // namespace ColorCode
