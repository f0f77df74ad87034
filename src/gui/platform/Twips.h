#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

// Window sizes are designed in twips (1440 to the inch); convert at the
// screen's logical resolution so layouts keep their proportions.
namespace Twips {

inline double dpi()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInch() : 96.0;
}

inline int toPixels(int twips)
{
    return int(twips * dpi() / 1440.0 + 0.5);
}

inline int fromPixels(int pixels)
{
    return int(pixels * 1440.0 / dpi() + 0.5);
}

inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

} // namespace Twips
