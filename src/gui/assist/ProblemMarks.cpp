/*
 * Holds a list of text stretches, draws a wave under those in the range being painted and answers
 * tooltips from the same list; both readers rely on its order by start.
 */
#include "gui/assist/ProblemMarks.h"

#include "gui/assist/WaveUnderline.h"
#include "gui/editor/HtmlEditor.h"

#include <QPainter>

#include <algorithm>

ProblemMarks::ProblemMarks(HtmlEditor *editor) : EditorExtension(editor) {}

void ProblemMarks::setMarks(const QVector<Mark> &marks)
{
    // Empty over empty changes nothing, so the repaint is spared.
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
    for (; it != m_marks.cend() && it->start <= last; ++it)
        drawWaveUnderline(painter, editor(), it->start, it->length,
                          it->error ? QColor(0xD0, 0x20, 0x20) : QColor(0xD0, 0x8A, 0x00));
}

QString ProblemMarks::toolTip(int offset)
{
    QStringList messages;
    for (const Mark &m : m_marks) {
        // Sorted by start, so no later mark can cover the offset.
        if (m.start > offset)
            break;
        // The end is exclusive: start 10, length 3 answers for 10 to 12.
        if (offset < m.start + m.length)
            messages.append(m.message);
    }
    return messages.join(QLatin1Char('\n'));
}
