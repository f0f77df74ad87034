#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>

// Edit Tag: the tag at the caret read into the fields of the dialog that
// made it, and written back with only what changed: every other attribute,
// their order, quotes and letter case stay as they were.
namespace TagEditing {

enum class Kind { None, Hyperlink, LocalLink, Target, Image, Color };

struct Attribute {
    QString name;  // as written
    QString value; // character references decoded
    int start = 0; // the attribute from its name to the end of its value
    int end = 0;
    int valueStart = -1; // the value without its quotes; -1 when it has none
    int valueEnd = -1;
    QChar quote; // '"', '\'' or none
};

struct Tag {
    int start = -1; // "<"
    int end = -1;   // after ">"
    QString name;
    QVector<Attribute> attributes;
    int insertAt = -1; // where a new attribute goes: before ">" or "/>"
    const Attribute *find(const QString &name) const;
    QString value(const QString &name) const;
};

// Reads the start tag whose "<" is at lt, looking no further than limit
// characters past it when limit is not -1; start -1 when it is none.
// refusedAt, when given, is set to the "<" that refused the tag when every
// "<" between lt and there starts no tag either.
Tag readTag(QStringView text, int lt, int limit = -1, int *refusedAt = nullptr);

// Every start tag of a page in order, read whole, passing over comments,
// declarations, end tags and the raw text of script and style (with rcdata,
// of title and textarea too).  rawEnd is where the element's raw text ends,
// from tag.end on: -1 for an element with none, the page's end when it is
// left open.  f returns false to stop.
void eachStartTag(QStringView page, const std::function<bool(const Tag &tag, int rawEnd)> &f, bool rcdata = false);

struct Found {
    Kind kind = Kind::None;
    Tag tag;
    int colorStart = -1; // the colour code at the caret, "#" included
    int colorLength = 0;
};

// What the caret at `caret` stands in: a colour code, else the start tag
// holding it (or the one an end tag closes, or the innermost a around text).
Found at(QStringView text, int caret);

// The tag with the given attributes set: an empty value removes the
// attribute, a new one is added in the document's case; unchanged values
// keep their exact text.
struct Change {
    QString name;
    QString value;
};
QString rewrite(QStringView text, const Tag &tag, const QVector<Change> &changes, bool uppercase);

} // namespace TagEditing
