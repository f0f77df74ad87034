#pragma once

#include <QStringView>

// The one forward reader of markup the editor's tag scans share (the open
// elements at a place, the partner of a tag, Tag Case): from a place it
// finds the next comment, declaration or tag, reads a tag's name, and says
// where a tag and an element's raw text end.  What each scan does with a
// tag's attributes stays its own.
namespace TagTokens {

enum class Kind { Comment, Declaration, StartTag, EndTag };

struct Token {
    Kind kind = Kind::StartTag;
    int start = 0;     // its "<"
    int nameStart = 0; // a tag's name: nameStart..nameEnd
    int nameEnd = 0;
    int end = -1; // past a comment's "-->" or a declaration's ">"; -1 when the text ends first
    QStringView name(QStringView text) const { return text.mid(nameStart, nameEnd - nameStart); }
};

// The next comment, declaration ("<!", "<?") or tag that starts in [from, to);
// a "<" that starts none of them is text and passed over.  False when there is none.
bool next(QStringView text, int from, int to, Token *token);

// Where a tag whose name ends at `from` closes: the index of its ">", quotes
// honoured; -1 when another "<" or `to` comes first.
int tagEnd(QStringView text, int from, int to);

// Whether the element's text is raw (its markup-looking text is none):
// script and style; with rcdata also title and textarea.
bool isRawText(QStringView name, bool rcdata = false);
// Where the raw text from `from` ends: its "</name", or -1.
int rawTextEnd(QStringView text, int from, QStringView name);

} // namespace TagTokens
