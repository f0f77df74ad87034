#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What the editor knows of CSS: properties and their keyword values,
// at-rules and pseudo selectors.  Names compare without case.
namespace Css {

struct PropertySpec {
    QString name;
    QStringList values; // keywords it takes, the CSS-wide ones and, for a colour, the named colours
    bool offered = true;
};

// Sorted by name.
const QVector<PropertySpec> &properties();
const PropertySpec *property(QStringView name);
// Known: in the data, a custom property ("--x") or a vendor's ("-webkit-x").
bool isKnownProperty(QStringView name);
bool isKnownAtRule(QStringView name); // without its "@"

// The standard names completion offers, without "@", ":" or "::".
const QStringList &atRules();
const QStringList &pseudoClasses();
const QStringList &pseudoElements();

} // namespace Css
