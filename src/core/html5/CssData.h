#pragma once

#include <iterator>

// The CSS tables generated from the published web data (see
// scripts/html5data/generate.mjs); Css gives them a Qt face.
namespace CssData {

struct Property {
    const char *name;
    const char *values; // its keyword values, separated by spaces
    bool offered;       // standard: completion offers it
    bool color;         // takes a colour
};

struct Name {
    const char *name; // without its "@", ":" or "::"
    bool offered;
};

const Property *properties(int *count);
const Name *atRules(int *count);
const Name *pseudoClasses(int *count);
const Name *pseudoElements(int *count);

} // namespace CssData
