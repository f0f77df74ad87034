#pragma once

#include <optional>

// Caps Lock and Num Lock as the keyboard shows them, where the windowing
// system tells us (X11); unknown elsewhere.
struct KeyboardIndicators {
    bool capsLock = false;
    bool numLock = false;

    static std::optional<KeyboardIndicators> read();
};
