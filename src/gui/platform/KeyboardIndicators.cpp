/*
 * Asks the X server for the state of two named keyboard indicators; without an X11 display, or in
 * a build without X11, the answer is std::nullopt.
 */
#include "gui/platform/KeyboardIndicators.h"

#include <QGuiApplication>

#ifdef QUENDLE_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

std::optional<KeyboardIndicators> KeyboardIndicators::read()
{
#ifdef QUENDLE_HAVE_X11
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    KeyboardIndicators out;
    Bool on = False;
    const Atom caps = XInternAtom(display, "Caps Lock", False);
    if (XkbGetNamedIndicator(display, caps, nullptr, &on, nullptr, nullptr))
        out.capsLock = on;
    const Atom num = XInternAtom(display, "Num Lock", False);
    // Cleared so that the Caps Lock state cannot carry over into the second answer.
    on = False;
    if (XkbGetNamedIndicator(display, num, nullptr, &on, nullptr, nullptr))
        out.numLock = on;
    return out;
#else
    return std::nullopt;
#endif
}
