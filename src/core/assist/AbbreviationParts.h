#pragma once

// The pieces of the abbreviation language shared by its parser, its snippet
// table and its expander; not for use outside them.

#include "core/assist/Abbreviation.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

#include <memory>

namespace Abbreviation::Parts {

// Where a snippet puts the caret when it has no empty place of its own.
constexpr QChar kField(0xE000);
// Beyond these an abbreviation is refused rather than left to run away.
constexpr int kMaxNodes = 20000;
constexpr int kMaxDepth = 64;

struct Attr {
    QString name;
    QString value;
    bool boolean = false;
};

struct Node {
    QString name; // empty: implicit, or a text-only node when hasText and nothing else
    QVector<Attr> attrs;
    QString text;
    bool hasText = false;
    bool group = false;
    int repeat = 1;
    bool implicitRepeat = false; // "*" without a number
    bool multiplied = false;     // has a "*": its copies number the "$" of it and of what it holds
    QVector<std::shared_ptr<Node>> children;
};
using NodePtr = std::shared_ptr<Node>;

struct Failure {
    QString message;
};

// An expanded element, or text when it has no name.
struct Out {
    QString name; // empty: text only
    QVector<Attr> attrs;
    QString text;
    bool hasText = false;
    QVector<Out> children;
};

// The abbreviation as a tree; throws Failure when it is malformed.
QVector<NodePtr> parse(QStringView abbreviation);

// Names that stand for other abbreviations.
const QHash<QString, QString> &snippets();
bool isInlineName(const QString &name);
// The name a nameless element takes inside parent.
QString implicitName(const QString &parent);
// `words` words of placeholder text; seed 0 starts with the classic words.
QString loremText(int words, int &seed);

// The markup of nodes laid out as the options say; *caret gets the first empty place, or -1.
QString write(const QVector<Out> &nodes, const Options &options, int *caret);

} // namespace Abbreviation::Parts
