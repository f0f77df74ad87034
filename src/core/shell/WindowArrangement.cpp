#include "core/shell/WindowArrangement.h"

namespace {

// Splits length into count parts that differ by at most one and add up exactly.
QVector<int> split(int length, int count)
{
    QVector<int> parts;
    for (int i = 0; i < count; ++i)
        parts.append(length * (i + 1) / count - length * i / count);
    return parts;
}

} // namespace

namespace WindowArrangement {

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
        out.append(QRect(area.left() + col * iconSize.width(), area.bottom() + 1 - (row + 1) * iconSize.height(),
                         iconSize.width(), iconSize.height()));
    }
    return out;
}

} // namespace WindowArrangement
