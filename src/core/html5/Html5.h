#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// What the editor knows of HTML: elements, their attributes and values, and
// the named character references.  Names compare without case.
namespace Html5 {

struct AttributeSpec {
    QString name;
    bool boolean = false;
    QStringList values; // enumerated values, empty for free text
};

struct ReferenceSpec {
    QString name;       // "nbsp;" or the legacy "nbsp"
    QString characters; // what it stands for
};

const QStringList &elementNames();
bool isKnownElement(QStringView name);
bool isVoid(QStringView name);
// The element's own attributes, then the global ones.
QVector<AttributeSpec> attributesOf(QStringView element);
std::optional<AttributeSpec> attribute(QStringView element, QStringView name);
bool isBooleanAttribute(QStringView element, QStringView name);
// Sorted by name; both the ";" forms and the legacy ones without.
const QVector<ReferenceSpec> &references();
// The characters of "&name;" (name with or without its ";"); empty when unknown.
QString referenceCharacters(QStringView name);

// Text with its character references (&name;, &#N;, &#xN;) decoded; unknown ones stay as written.
// sourceOffsets, when given, gets where each decoded character came from in
// text, and text's length after the last.
QString decodeReferences(QStringView text, QVector<int> *sourceOffsets = nullptr);

// A CSS named colour's 0xRRGGBB, or -1 when the name is none.
int namedColor(QStringView name);

} // namespace Html5
