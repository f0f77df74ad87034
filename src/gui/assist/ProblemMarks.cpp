#include "gui/assist/ProblemMarks.h"

#include "gui/editor/HtmlEditor.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

ProblemMarks::ProblemMarks(HtmlEditor *editor) : EditorExtension(editor) {}

void ProblemMarks::setMarks(const QVector<Mark> &marks)
{
    if (marks.isEmpty() && m_marks.isEmpty())
        return;
    m_marks = marks;
    editor()->repaintText();
}

void ProblemMarks::paint(QPainter &painter, int first, int last)
{
    // Only the marks on screen: a page may have thousands.
    auto it = std::lower_bound(m_marks.cbegin(), m_marks.cend(), first,
                               [](const Mark &m, int at) { return m.start + m.length < at; });
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (; it != m_marks.cend() && it->start <= last; ++it) {
        const QRect a = editor()->characterRect(it->start);
        const QRect b = editor()->characterRect(it->start + it->length);
        // A mark that runs onto the next line ends where its first line does.
        const int right = b.top() == a.top() ? b.left() : a.left() + qMax(6, a.height() / 2) * it->length;
        const int y = a.bottom() - 1;
        QPainterPath wave;
        wave.moveTo(a.left(), y);
        for (int x = a.left(), up = 1; x < qMax(right, a.left() + 4); x += 2, up = -up)
            wave.lineTo(x + 2, y - up * 2 + 1);
        painter.setPen(QPen(it->error ? QColor(0xD0, 0x20, 0x20) : QColor(0xD0, 0x8A, 0x00), 1.2));
        painter.drawPath(wave);
    }
    painter.restore();
}

QString ProblemMarks::toolTip(int offset)
{
    QStringList messages;
    for (const Mark &m : m_marks) {
        if (m.start > offset)
            break;
        if (offset < m.start + m.length)
            messages.append(m.message);
    }
    return messages.join(QLatin1Char('\n'));
}
