#pragma once

#include "core/filetype/FileType.h"
#include "core/syntax/HtmlLexer.h"

#include <QStringView>
#include <QVector>

// The colour codes of a line of markup: "#RGB", "#RGBA", "#RRGGBB",
// "#RRGGBBAA", rgb() and rgba(), and the CSS named colours, found only where
// a colour can stand: attribute values and CSS values, in style sheets, style
// attributes and style text.
namespace ColorCodes {

struct Code {
    int start;
    int length;
    unsigned argb; // 0xAARRGGBB
    bool operator==(const Code &o) const { return start == o.start && length == o.length && argb == o.argb; }
};

// `in` is the state the line starts in (as the colouring of `type` keeps it).
QVector<Code> find(QStringView line, HtmlLexer::State in = HtmlLexer::Start,
                   FileType::Type type = FileType::Type::Html);

} // namespace ColorCodes
