#pragma once

#include "core/settings/SettingKeys.h"

#include <QString>

// The three Options switches that show or hide a part of the frame.  Each is
// mnuOptionsIndex(menuIndex) in a document's Options menu.
enum class FrameSwitch { EditToolbar, HtmlToolbar, StatusBar };

namespace FrameSwitches {

inline constexpr FrameSwitch all[] = {FrameSwitch::EditToolbar, FrameSwitch::HtmlToolbar, FrameSwitch::StatusBar};

inline int menuIndex(FrameSwitch s)
{
    return static_cast<int>(s);
}

inline QString settingKey(FrameSwitch s)
{
    switch (s) {
    case FrameSwitch::EditToolbar:
        return SettingKeys::EditToolbar;
    case FrameSwitch::HtmlToolbar:
        return SettingKeys::HtmlToolbar;
    case FrameSwitch::StatusBar:
        break;
    }
    return SettingKeys::Statusbar;
}

} // namespace FrameSwitches
