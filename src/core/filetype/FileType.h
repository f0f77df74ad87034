#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What language a document is written in, and so what each aid does in it.
// Every feature asks these traits rather than guessing from the text.
namespace FileType {

// In the order the View > File Type menu lists them.
enum class Type { Html, Php, Xml, Css, JavaScript, Json, PlainText };
constexpr int Count = 7;

// Which of a document's text a reader sees, and so is spelled.
// Page: what a reader of the page sees, text and readable attribute values; TextContent: an XML
// document's text between its tags.
enum class Spelled { Nothing, Page, TextContent, CommentsAndStrings, Everything };

struct Traits {
    const char *name;    // as the status bar shows it
    const char *caption; // the menu entry, with its access key
    bool markup;         // tags: HTML's completion, closing tags, Edit Tag
    bool htmlAware;      // HTML's own knowledge (void elements, tidy, Tag Case)
    bool pairedRename;   // start and end tag names follow each other
    Spelled spelled;     // which text is spelled
    bool colourCodes;    // swatches and F3 on colour codes
};
const Traits &traits(Type type);
inline QString name(Type type)
{
    return QString::fromLatin1(traits(type).name);
}

// The type a file name settles, through the desktop's MIME table; false when
// the name says nothing we edit differently (no extension, an unknown one).
bool fromName(const QString &fileName, Type *type);
// The type of text whose name settled nothing: the first markup it starts with.
Type fromContent(QStringView text);
// What a document opened from fileName with this text is edited as.
Type detect(const QString &fileName, QStringView text);

} // namespace FileType
