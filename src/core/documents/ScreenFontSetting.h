#pragma once

#include <optional>

#include <QString>

class SettingsStore;

// The stored screen font.  Name and size are optional: without them the
// editor keeps its own face and size; bold and italic are always applied.
struct ScreenFontSetting {
    std::optional<QString> name;
    std::optional<double> size;
    bool bold = false;
    bool italic = false;

    static ScreenFontSetting load(const SettingsStore &store);
    void store(SettingsStore &store) const;
};
