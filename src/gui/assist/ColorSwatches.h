#pragma once

#include "core/markup/ColorCodes.h"
#include "gui/editor/EditorExtension.h"

// A small bar of each colour code's colour under the code, for the lines on
// screen only, drawn at paint time and never part of the text.
class ColorSwatches : public EditorExtension
{
    Q_OBJECT
public:
    explicit ColorSwatches(HtmlEditor *editor);

    // The codes between first and last, in the page's offsets.
    QVector<ColorCodes::Code> codesIn(int first, int last) const;
    void paint(QPainter &painter, int first, int last) override;

protected:
    bool fitsType(FileType::Type type) const override { return FileType::traits(type).colourCodes; }
    void enabledChanged(bool on) override;
};
