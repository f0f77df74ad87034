#include "gui/platform/WindowActivation.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>

#ifdef QUENDLE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace WindowActivation {

unsigned long timeOf(const QString &startupId)
{
    static const QRegularExpression time(QStringLiteral("_TIME(\\d+)$"));
    const QRegularExpressionMatch m = time.match(startupId);
    return m.hasMatch() ? m.captured(1).toULong() : 0;
}

QByteArray removeMessage(const QString &startupId)
{
    QByteArray id;
    for (const char c : startupId.toUtf8()) {
        if (c == ' ' || c == '"' || c == '\\')
            id += '\\';
        id += c;
    }
    return "remove: ID=" + id;
}

#ifdef QUENDLE_HAVE_X11
namespace {

// A startup-notification message goes to the root window in 20-byte pieces,
// the first typed _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO, ending with a zero byte.
void sendStartupMessage(Display *display, const QByteArray &message)
{
    const Window root = DefaultRootWindow(display);
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    // Window managers take startup messages only from a window of the sender: a throwaway one will do.
    const Window sender = XCreateSimpleWindow(display, root, -100, -100, 1, 1, 0, 0, 0);
    const QByteArray bytes = message + '\0';
    for (int at = 0; at < bytes.size(); at += 20) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = sender;
        e.xclient.message_type = at == 0 ? begin : more;
        e.xclient.format = 8;
        const QByteArray piece = bytes.mid(at, 20);
        std::copy(piece.cbegin(), piece.cend(), e.xclient.data.b);
        XSendEvent(display, root, False, PropertyChangeMask, &e);
    }
    XDestroyWindow(display, sender);
}

void requestActive(Display *display, Window window, unsigned long time)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1; // from an application, at the time of the user's action
    e.xclient.data.l[1] = long(time);
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

} // namespace
#endif

void activate(QWidget *window, const QString &startupId)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
#ifdef QUENDLE_HAVE_X11
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display *display = x11 ? x11->display() : nullptr) {
        window->activateWindow();
        if (const unsigned long time = timeOf(startupId))
            requestActive(display, Window(window->winId()), time);
        if (!startupId.isEmpty())
            sendStartupMessage(display, removeMessage(startupId));
        XFlush(display);
        return;
    }
#endif
    // Wayland takes the token from the environment when a window asks to be active.
    if (!startupId.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", startupId.toUtf8());
    window->activateWindow();
}

} // namespace WindowActivation
