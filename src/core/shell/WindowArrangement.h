#pragma once

#include <QRect>
#include <QSize>
#include <QVector>

// The Window menu's four arrangements.
enum class Arrangement { Cascade, TileHorizontally, TileVertically, ArrangeIcons };

// Geometry for the Window menu's arrangements, in the frame's client area.
namespace WindowArrangement {

// Where a new window goes when it is the index-th (from 0) among the open
// ones: three quarters of the area, one step right and down per window from
// the top-left, starting again there when the next step would leave the area.
QRect newWindowPlace(const QRect &area, int index, int step);
// Every window one step right and down from the one behind it, all of one size
// that fits the area with their offsets (never less than half the area; the
// offsets start again at the top-left when there are too many to fit).
QVector<QRect> cascade(const QRect &area, int count, int step);
// Horizontal bands, one above the other, each the full width.
QVector<QRect> tileHorizontally(const QRect &area, int count);
// Vertical columns, side by side, each the full height.
QVector<QRect> tileVertically(const QRect &area, int count);
// Minimised windows lined up from the bottom-left corner, row after row upwards.
QVector<QRect> arrangeIcons(const QRect &area, const QSize &iconSize, int count);

} // namespace WindowArrangement
