/*
 * Finds the colour codes in a range of the page and paints a thin bar under each. codesIn reads
 * whole lines from the start of the first one, carrying the lexer state from line to line, and
 * paint turns the resulting offsets into rectangles.
 */
#include "gui/assist/ColorSwatches.h"

#include "core/syntax/Lexers.h"
#include "gui/editor/HtmlEditor.h"

#include <QPainter>

ColorSwatches::ColorSwatches(HtmlEditor *editor) : EditorExtension(editor) {}

QVector<ColorCodes::Code> ColorSwatches::codesIn(int first, int last) const
{
    QVector<ColorCodes::Code> out;
    HtmlEditor *ed = editor();
    // The stored lexer state belongs to a line's start, so reading begins there even if first lies
    // inside the line.
    int lineStart = ed->lineStartOf(first);
    const QString text = ed->textRange(lineStart, last + 1);
    const FileType::Type type = ed->fileType();
    const Lexers::Lexer lexer = Lexers::forType(type);
    int state = ed->lexerStateReadAt(lineStart);
    qsizetype at = 0;
    // The equals sign admits an empty last line. For "a\nb" at runs 0, 2, 4 and the loop ends.
    while (at <= text.size()) {
        qsizetype nl = text.indexOf(QLatin1Char('\n'), at);
        if (nl < 0)
            nl = text.size();
        const QStringView line = QStringView(text).mid(at, nl - at);
        for (const ColorCodes::Code &c : ColorCodes::find(line, state, type))
            out.append({lineStart + int(at) + c.start, c.length, c.argb});
        // Advance only after find, which needs the state at the line's start.
        if (lexer.stateAfter)
            state = lexer.stateAfter(line, state);
        at = nl + 1;
    }
    return out;
}

void ColorSwatches::paint(QPainter &painter, int first, int last)
{
    const QVector<ColorCodes::Code> codes = codesIn(first, last);
    if (codes.isEmpty())
        return;
    painter.save();
    for (const ColorCodes::Code &c : codes) {
        const QRect a = editor()->characterRect(c.start);
        const QRect b = editor()->characterRect(c.start + c.length);
        // A code that wraps onto another row has no usable right edge, so its width is estimated
        // at half the row height per character: 7 characters at height 16 give 56 pixels.
        const int right = b.top() == a.top() ? b.left() : a.left() + a.height() * c.length / 2;
        // Under the code, across its width; a thin frame keeps white and black visible on any theme.
        const QRect bar(a.left(), a.bottom() - 2, qMax(4, right - a.left()), 3);
        painter.fillRect(bar, QColor::fromRgba(c.argb));
        painter.setPen(QColor(128, 128, 128, 160));
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // so it is shrunk to stay on the bar.
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

void ColorSwatches::enabledChanged(bool)
{
    editor()->repaintText();
}
