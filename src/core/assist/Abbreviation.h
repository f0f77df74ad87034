#pragma once

#include <QString>
#include <QStringView>

// The abbreviation language hand-coders know from other editors
// ("ul>li.item$*3" → a list of three numbered items): child ">", sibling "+",
// climb-up "^", "*N", "( )", "#id", ".class", "[attr=value]", "{text}", "$"
// numbering, implicit tag names, lorem text and the common HTML snippets.
namespace Abbreviation {

// One multiplication makes at most this many copies.
constexpr int kMaxRepeat = 1000;

struct Options {
    bool uppercase = false; // tag and attribute names, as the document's switch says
    QString indentUnit = QStringLiteral("\t");
    QString baseIndent; // the indentation of the line the markup goes into
    QString context;    // the element the markup goes into, for implicit names
    bool xml = false;   // XML: names as typed, every element named and closed, no HTML snippets
};

struct Result {
    bool ok = false;
    QString markup;
    int caret = -1;  // the first empty place in markup (an empty value or element)
    QString message; // why nothing came out
};

Result expand(QStringView abbreviation, const Options &options);

// Wraps text: into the deepest last element, or, where a "*" has no number,
// each non-empty line of text into its own copy of that element.
Result wrap(QStringView abbreviation, QStringView text, const Options &options);

// Where the abbreviation that ends at the end of `before` (the line's text up
// to the caret) starts: back to white space or a tag's ">", not counting
// those inside brackets, braces or quotes.  -1 when there is none.
int startBefore(QStringView before);

} // namespace Abbreviation
