#pragma once

#include <QColor>

class HtmlEditor;
class QPainter;

// The wavy line under a stretch of text that marks a problem or a misspelling.
void drawWaveUnderline(QPainter &painter, const HtmlEditor *editor, int start, int length, const QColor &color);
