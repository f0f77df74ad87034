#pragma once

#include "core/check/PageProblems.h"

#include <QStringView>
#include <QVector>

// Problems that keep a page from people who use it with a screen reader, a
// keyboard or a magnifier, found in the markup as written.  What is looked
// for is a table of rules (see Accessibility.cpp); each warning ends with the
// WCAG success criterion it serves and stands at the element it is about.
namespace Accessibility {

enum class Test {
    MissingAttribute, // the elements need the attribute (an empty value is an answer)
    NoLabel,          // a form field no label names
    NoText,           // nothing a reader would hear: no text, no alt of a picture inside, no aria-label
    HeadingOrder,     // a heading more than one level below the one before it
    DuplicateId,      // an id that stands on an earlier element too
    NoTitle,          // a whole page without a title, or with an empty one
};

struct Rule {
    Test test;
    const char *elements; // the names it is about, separated by spaces
    const char *attribute;
    const char *message;
    const char *criterion; // "1.1.1"
};

// The page's problems, as warnings; places in lines and columns as the checker counts them.
QVector<PageProblems::Problem> check(QStringView page);

} // namespace Accessibility
