#pragma once

#include "core/filetype/FileType.h"
#include "core/syntax/CodeLexers.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// What may be typed at the caret: element names after "<", attributes inside
// a start tag, the values of an enumerated attribute, the page's own targets
// after href="#, and character references after "&"; in CSS (style sheets,
// <style> text, style attributes) properties, their values, at-rules, pseudo
// selectors, element names and the site's classes and ids.
namespace Completion {

enum class Kind {
    None,
    ElementName,
    EndTagName,
    AttributeName,
    AttributeValue,
    Target,
    Reference,
    CssProperty,
    CssValue,
    CssAtRule,
    CssPseudoClass,
    CssPseudoElement,
    CssClass,
    CssId,
    CssElement,
};

struct Context {
    Kind kind = Kind::None;
    int start = 0;       // where the text the entries replace starts
    QString prefix;      // what is typed of it, start..caret
    QString element;     // the tag's name, as written
    QString attribute;   // the attribute whose value holds the caret; in CSS the property
    QStringList present; // attributes the tag already has, lower case
};

// Reads the context at caret; text may be a window of the page as long as it
// holds the caret's tag.
Context contextAt(QStringView text, int caret);

// Where the caret stands in CSS, for a document of `type` whose caret line
// starts in lexer state `in`; false when the caret is not in CSS.
bool cssPlaceAt(FileType::Type type, int in, QStringView line, int caret, CodeLexers::CssPlace *place);
// The same from the state the type's lexer stands in at the caret.
bool cssPlaceFrom(FileType::Type type, int stateAtCaret, CodeLexers::CssPlace *place);
// The CSS context at caret in its line, the lexer standing at `place` there.
Context cssContextAt(QStringView line, int caret, CodeLexers::CssPlace place);

struct Item {
    QString label;            // what the list shows
    QString detail;           // shown beside it: a reference's character
    QString insert;           // replaces start..caret
    int caretInInsert = -1;   // where the caret goes in insert; -1 after it
    bool opensValues = false; // an attribute whose values are offered next
};

struct Sources {
    bool uppercase = false; // the document's "Uppercase Tags"
    QString innermostOpen;  // for "</"
    QStringList targets;    // the page's ids and anchor names, for "#"
    QStringList classes;    // for class="": defined in the page's styles; in a selector: used by the site
    QStringList ids;        // in a selector: used by the site
    // XML: the element and attribute names the document already uses, which
    // take the place of HTML's; its references are XML's five.
    bool xml = false;
    QStringList elements;
    QStringList attributes;
};

// Every entry of the context, in the order the list shows before filtering.
QVector<Item> items(const Context &context, const Sources &sources);
// The same for the CSS kinds.
QVector<Item> cssItems(const Context &context, const Sources &sources);
// Entries whose label starts with prefix in its case, then in any case, then those that only contain it.
QVector<Item> filter(const QVector<Item> &items, const QString &prefix);

// The ids and anchor names of a page, in order, each once.
QStringList targetsIn(QStringView page);

// The element and attribute names a document's tags use, as written, each once, sorted.
void namesInMarkup(QStringView text, QStringList *elements, QStringList *attributes);
// The classes a style sheet (or a page's style text) defines in its selectors, each once.
QStringList classesDefinedIn(QStringView text, FileType::Type type);
// The classes and ids a page's tags use, each once.
void namesUsedIn(QStringView page, QStringList *classes, QStringList *ids);
// The addresses of the style sheets a page links, as written.
QStringList linkedStyleSheets(QStringView page);

} // namespace Completion
