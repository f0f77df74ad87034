/*
 * Computes a dialog's top-left corner: a frame 400 high at 0 and a dialog 200 high give 200 - 150
 * = 50.
 */
#include "core/dialogs/DialogPlacement.h"

#include <cmath>

QPoint centerOverFrame(const QRect &frameOuter, const QSize &dialogClient)
{
    const double left = frameOuter.left() + frameOuter.width() / 2.0 - dialogClient.width() / 2.0;
    const double top = frameOuter.top() + frameOuter.height() / 2.0 - dialogClient.height() * 3.0 / 4.0;
    return QPoint(int(std::lround(left)), int(std::lround(top)));
}
