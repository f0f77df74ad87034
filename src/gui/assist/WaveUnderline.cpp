#include "gui/assist/WaveUnderline.h"

#include "gui/editor/HtmlEditor.h"

#include <QPainter>
#include <QPainterPath>
#include <QRect>

void drawWaveUnderline(QPainter &painter, const HtmlEditor *editor, int start, int length, const QColor &color)
{
    const QRect a = editor->characterRect(start);
    const QRect b = editor->characterRect(start + length);
    // A stretch that runs onto the next line ends where its first line does.
    const int right = b.top() == a.top() ? b.left() : a.left() + qMax(6, a.height() / 2) * length;
    const int y = a.bottom() - 1;
    QPainterPath wave;
    wave.moveTo(a.left(), y);
    for (int x = a.left(), up = 1; x < qMax(right, a.left() + 4); x += 2, up = -up)
        wave.lineTo(x + 2, y - up * 2 + 1);
    painter.setPen(QPen(color, 1.2));
    painter.drawPath(wave);
}
