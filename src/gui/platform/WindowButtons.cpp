/*
 * Reads the name the running X11 window manager gives itself and, when it is Openbox, writes a
 * window type list onto the given window. Under another manager, on another platform or in a build
 * without X11 the window is left as it was.
 */
#include "gui/platform/WindowButtons.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef QUENDLE_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace WindowButtons {

#ifdef QUENDLE_HAVE_X11
namespace {

// The name the running window manager gives itself (EWMH), or "".
QByteArray windowManagerName(Display *display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QByteArray out;
    // Two steps: the root window's property holds the id of a check window, and that window
    // carries the name.
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data)
            == Success
        && data && count == 1) {
        const Window wm = *reinterpret_cast<Window *>(data);
        XFree(data);
        data = nullptr;
        // The length of 64 counts 32-bit units, so up to 256 bytes of the name are read.
        if (XGetWindowProperty(display, wm, name, 0, 64, False, utf8, &type, &format, &count, &after, &data) == Success
            && data)
            out = QByteArray(reinterpret_cast<const char *>(data), int(count));
    }
    // Frees the reply still held: the name, or a first reply that failed the count test.
    if (data)
        XFree(data);
    return out;
}

} // namespace
#endif

void removeMinimizeMaximize(QWidget *window)
{
#ifdef QUENDLE_HAVE_X11
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display || windowManagerName(display) != "Openbox")
        return;
    // winId() makes the native window if there is none yet, so the type can be set before the
    // first show.
    const Window id = Window(window->winId());
    const Atom types[] = {XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLBAR", False),
                          XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False)};
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(types), 2);
#else
    Q_UNUSED(window);
#endif
}

} // namespace WindowButtons
