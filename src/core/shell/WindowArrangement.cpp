/*
 * Computes window rectangles from an area and a window count or index, keeping no state and
 * touching no window. New-window placement and the cascade share stepsThatFit() to wrap their
 * diagonal offsets, while both tilings share split() so that their bands fill the area without
 * gaps. In the list functions a count of zero or less gives an empty list.
 */
#include "core/shell/WindowArrangement.h"

namespace {

// Splits length into count parts that differ by at most one and add up exactly.
QVector<int> split(int length, int count)
{
    QVector<int> parts;
    // Differences of rounded running totals leave no remainder over: 100 in 3 parts gives 33, 66 -
    // 33 = 33 and 100 - 66 = 34.
    for (int i = 0; i < count; ++i)
        parts.append(length * (i + 1) / count - length * i / count);
    return parts;
}

} // namespace

namespace WindowArrangement {

namespace {

// How many steps fit before a window of this size would leave the area.
int stepsThatFit(const QRect &area, const QSize &size, int step)
{
    if (step <= 0)
        return 1;
    // Never below 1, because callers use the result as a modulus. An 800x600 area, a 600x450
    // window and step 20 give min(10, 7) + 1 = 8.
    return qMax(1, qMin((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
}

} // namespace

QRect newWindowPlace(const QRect &area, int index, int step)
{
    const QSize size(area.width() * 3 / 4, area.height() * 3 / 4);
    const int offset = (index % stepsThatFit(area, size, step)) * step;
    return QRect(area.topLeft() + QPoint(offset, offset), size);
}

QVector<QRect> cascade(const QRect &area, int count, int step)
{
    QVector<QRect> out;
    if (count <= 0)
        return out;
    const int spread = (count - 1) * step;
    // Five windows at step 20 in a width of 800 spread over 80 and are 720 wide.
    const QSize size(qMax(area.width() - spread, area.width() / 2), qMax(area.height() - spread, area.height() / 2));
    const int fit = stepsThatFit(area, size, step);
    for (int i = 0; i < count; ++i) {
        const int offset = (i % fit) * step;
        out.append(QRect(area.topLeft() + QPoint(offset, offset), size));
    }
    return out;
}

QVector<QRect> tileHorizontally(const QRect &area, int count)
{
    QVector<QRect> out;
    if (count <= 0)
        return out;
    int y = area.top();
    for (int h : split(area.height(), count)) {
        out.append(QRect(area.left(), y, area.width(), h));
        y += h;
    }
    return out;
}

QVector<QRect> tileVertically(const QRect &area, int count)
{
    QVector<QRect> out;
    if (count <= 0)
        return out;
    int x = area.left();
    for (int w : split(area.width(), count)) {
        out.append(QRect(x, area.top(), w, area.height()));
        x += w;
    }
    return out;
}

QVector<QRect> arrangeIcons(const QRect &area, const QSize &iconSize, int count)
{
    QVector<QRect> out;
    if (count <= 0 || iconSize.isEmpty())
        return out;
    const int perRow = qMax(1, area.width() / iconSize.width());
    for (int i = 0; i < count; ++i) {
        const int col = i % perRow;
        const int row = i / perRow;
        // QRect::bottom() is the last row inside the area, so the + 1 makes row 0 end flush with
        // the lower edge.
        out.append(QRect(area.left() + col * iconSize.width(), area.bottom() + 1 - (row + 1) * iconSize.height(),
                         iconSize.width(), iconSize.height()));
    }
    return out;
}

} // namespace WindowArrangement
