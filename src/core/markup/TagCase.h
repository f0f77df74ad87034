#pragma once

#include <QString>
#include <QStringView>

// Tag Case: element and attribute names of start and end tags to upper or
// lower case, and nothing else: not values, text, comments, the doctype,
// the text of script, style, title and textarea, nor anything inside svg and
// math, whose names are case-sensitive (viewBox).
namespace TagCase {

struct Result {
    QString text; // the text from..to converted
    int tags = 0; // start and end tags that changed, each counted
};

// Converts the tags that start in from..to; the page before `from` is read
// only to know where those tags stand (inside a script, inside svg).
Result convert(QStringView page, int from, int to, bool upper);

// The whole lines a selection start..end touches, as [from, to) without the
// last line's break.  A selection that ends at the very start of a line (as
// Shift+Down leaves it) does not take that line in.
struct Lines {
    int from = 0;
    int to = 0;
};
Lines selectedLines(QStringView page, int start, int end);

} // namespace TagCase
