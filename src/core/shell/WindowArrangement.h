#pragma once

#include <QRect>
#include <QSize>
#include <QVector>

// The Window menu's four arrangements.
enum class Arrangement { Cascade, TileHorizontally, TileVertically, ArrangeIcons };

// Geometry for the Window menu's arrangements, in the frame's client area.
namespace WindowArrangement {

// Horizontal bands, one above the other, each the full width.
QVector<QRect> tileHorizontally(const QRect &area, int count);
// Vertical columns, side by side, each the full height.
QVector<QRect> tileVertically(const QRect &area, int count);
// Minimised windows lined up from the bottom-left corner, row after row upwards.
QVector<QRect> arrangeIcons(const QRect &area, const QSize &iconSize, int count);

} // namespace WindowArrangement
