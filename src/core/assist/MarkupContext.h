#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// Reads the markup around a place in a page: what the caret stands in, and
// which elements are still open.  Every look is bounded, so the cost of a
// keystroke does not grow with the page.
namespace MarkupContext {

// How far back a look goes.
constexpr int kLookBack = 20000;

// Whether `at` lies inside a comment, or inside the text of a script or style
// element (markup there is not markup).
bool inCommentOrCode(QStringView text, int at);
bool inComment(QStringView text, int at);
// "script" or "style" when `at` lies in the text of such an element, else empty.
QString codeElementAt(QStringView text, int at);
// Whether `at` (-1: the end) lies inside a PHP block, "<?php" or "<?=" up to its "?>".
bool inPhpBlock(QStringView text, int at);

// Whether `at` lies inside a quoted attribute value of a tag, also one whose
// closing quote is not typed yet: "<" and ">" there are the value's text.
bool inQuotedValue(QStringView text, int at);

// Neither of the above: a "<" or ">" typed at `at` is markup.
inline bool isMarkupAt(QStringView text, int at)
{
    return !inCommentOrCode(text, at) && !inQuotedValue(text, at);
}

// The start tag that ends with the ">" at text[gt]: its "<" position and its
// name as written; -1 when that ">" ends no start tag (an end tag, a
// comment, a ">" inside a quoted value, plain text).
struct StartTag {
    int start = -1;
    QString name;
    bool selfClosed = false;
};
StartTag startTagEndingAt(QStringView text, int gt);

// The elements opened and not closed before `at`, outermost first, as
// written, with the place of each one's "<"; only what lies within `limit`.
struct Open {
    QString name;
    int start;
};
QVector<Open> openElements(QStringView text, int at, int limit = 100000);

// The innermost element opened and not closed before `at`, as written; empty
// when none is within `limit` characters.
QString innermostOpen(QStringView text, int at, int limit = 100000);

} // namespace MarkupContext

namespace MarkupContext {

// The innermost element around `at` with both its tags: from its start tag's
// "<" to just after its end tag's ">"; {-1, -1} when there is none within limit.
struct Span {
    int start = -1;
    int end = -1;
};
Span enclosingElement(QStringView text, int at, int limit = 100000);

// The indentation a page uses for one level: a tab, or the smallest number
// of spaces its indented lines start with when most of them use spaces.
QString indentUnitOf(QStringView text);

} // namespace MarkupContext
