#pragma once

#include "core/filetype/FileType.h"

#include <QStringView>
#include <QVector>

#include <optional>

// The nesting of a document as a reader sees it: elements of a page, blocks
// and declarations of a style sheet, brace and bracket blocks of a script.
// Read on demand from the whole text (a command's single pass), never while typing.
namespace Structure {

struct Span {
    int start = 0;
    int end = 0; // past the last character
    bool operator==(const Span &o) const { return start == o.start && end == o.end; }
    bool contains(const Span &o) const { return start <= o.start && o.end <= end; }
    int size() const { return end - start; }
};

// An element: its tags included (whole) and between them (content).  An end
// tag left out is implied where HTML implies it: by the parent's end tag, by
// a sibling (li, dt, dd, tr, td, th, option) or by a block that closes a p.
struct Element {
    Span whole;
    Span content;
    bool ended = true; // false when only the end of the text ended it
};
// Comments are listed in `comments` when asked for.
QVector<Element> elements(QStringView text, bool htmlRules = true, QVector<Span> *comments = nullptr);

// A block in braces or brackets of a style sheet or a script: the text
// between them (content) and the block with what leads it: a rule's
// selector, an at-rule's prelude (whole; in scripts the brackets only).
// Comments and strings are passed over.
struct Block {
    Span whole;
    Span content;
};
QVector<Block> blocks(QStringView text, FileType::Type type, QVector<Span> *comments = nullptr);

// The next larger piece around a selection [from, to): an element's content,
// then the element, then its parent's content...; in a style sheet a
// declaration, then the block, then the rule.  Nothing when none is larger.
std::optional<Span> outer(QStringView text, FileType::Type type, int from, int to);

} // namespace Structure
