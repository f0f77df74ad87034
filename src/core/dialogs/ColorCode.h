#pragma once

#include <QString>

#include <optional>

class SettingsStore;

namespace ColorCode {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// "#RRGGBB" with upper-case hexadecimal digits.
QString formatColorCode(int red, int green, int blue);

// The colour of the last Insert, or nothing while "Red" is empty.  Values
// that are missing, not whole numbers or out of range read as 0.
std::optional<Rgb> load(const SettingsStore &store);
void store(SettingsStore &store, const Rgb &rgb);

} // namespace ColorCode
