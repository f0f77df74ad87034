#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// What may be typed at the caret: element names after "<", attributes inside
// a start tag, the values of an enumerated attribute, the page's own targets
// after href="#, and character references after "&".
namespace Completion {

enum class Kind { None, ElementName, EndTagName, AttributeName, AttributeValue, Target, Reference };

struct Context {
    Kind kind = Kind::None;
    int start = 0;       // where the text the entries replace starts
    QString prefix;      // what is typed of it, start..caret
    QString element;     // the tag's name, as written
    QString attribute;   // the attribute whose value holds the caret
    QStringList present; // attributes the tag already has, lower case
};

// Reads the context at caret; text may be a window of the page as long as it
// holds the caret's tag.
Context contextAt(QStringView text, int caret);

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
};

// Every entry of the context, in the order the list shows before filtering.
QVector<Item> items(const Context &context, const Sources &sources);
// Entries whose label starts with prefix in its case, then in any case, then those that only contain it.
QVector<Item> filter(const QVector<Item> &items, const QString &prefix);

// The ids and anchor names of a page, in order, each once.
QStringList targetsIn(QStringView page);

} // namespace Completion
