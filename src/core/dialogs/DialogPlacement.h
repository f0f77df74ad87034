#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a dialog goes over the frame: centred across, and a quarter of its
// own height above the middle.  No clamping to the screen.
QPoint centerOverFrame(const QRect &frameOuter, const QSize &dialogClient);
