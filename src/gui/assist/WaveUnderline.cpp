#include "gui/assist/WaveUnderline.h"

#include "gui/editor/HtmlEditor.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRect>

namespace {

// One period of the wave, drawn once a colour: a page may show hundreds of
// marks, and stroking each as a path at every repaint costs milliseconds.
const QPixmap &waveTile(const QColor &color)
{
    static QHash<QRgb, QPixmap> tiles;
    auto it = tiles.find(color.rgba());
    if (it == tiles.end()) {
        QPixmap tile(4, 3);
        tile.fill(Qt::transparent);
        QPainter p(&tile);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color, 1.0));
        p.drawLine(QPointF(0, 2.5), QPointF(2, 0.5));
        p.drawLine(QPointF(2, 0.5), QPointF(4, 2.5));
        p.end();
        it = tiles.insert(color.rgba(), tile);
    }
    return *it;
}

} // namespace

void drawWaveUnderline(QPainter &painter, const HtmlEditor *editor, int start, int length, const QColor &color)
{
    const QRect a = editor->characterRect(start);
    const QRect b = editor->characterRect(start + length);
    // A stretch that runs onto the next line ends where its first line does.
    const int right = b.top() == a.top() ? b.left() : a.left() + qMax(6, a.height() / 2) * length;
    const QRect band(a.left(), a.bottom() - 2, qMax(4, right - a.left()), 3);
    painter.save();
    painter.setBrushOrigin(band.topLeft());
    painter.fillRect(band, QBrush(waveTile(color)));
    painter.restore();
}
