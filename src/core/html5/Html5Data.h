#pragma once

#include <iterator>

// The tables generated from the published HTML data (see
// scripts/html5data/generate.mjs); Html5 gives them a Qt face.
namespace Html5Data {

struct Attribute {
    const char *name;   // nullptr only in an element's empty list
    const char *values; // its enumerated values, separated by spaces; "" for free text
    bool boolean;       // present or absent, never given a value
};

struct Element {
    const char *name;
    bool isVoid;
    const Attribute *attributes; // its own, without the global ones
    int attributeCount;
};

struct Reference {
    const char *name;       // "amp;" or, for the legacy forms, "amp"
    const char *characters; // UTF-8
};

struct NamedColor {
    const char *name; // lower case
    unsigned rgb;     // 0xRRGGBB
};

const Element *elements(int *count);
const NamedColor *namedColors(int *count);
const Attribute *globalAttributes(int *count);
const char *const *voidElements(int *count);
const Reference *references(int *count);

} // namespace Html5Data
