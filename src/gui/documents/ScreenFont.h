#pragma once

#include "core/documents/ScreenFontSetting.h"

#include <QFont>

// The stored screen font over an editor's current one: what is not stored stays as it is.
inline QFont withScreenFont(QFont font, const ScreenFontSetting &setting)
{
    if (setting.name)
        font.setFamily(*setting.name);
    if (setting.size)
        font.setPointSizeF(*setting.size);
    font.setBold(setting.bold);
    font.setItalic(setting.italic);
    return font;
}
