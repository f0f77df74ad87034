/*
 * Turns the raw CSS tables into Qt containers and answers lookups on them. The first call to a
 * public function that needs the data builds one Tables object, and later calls read that same
 * object, so returned references and pointers stay valid while the program runs. Completion gets
 * filtered lists of offered names, whereas the isKnown functions also accept names that are not
 * offered, along with vendor forms.
 */
#include "core/html5/Css.h"

#include "core/html5/CssData.h"
#include "core/html5/Html5Data.h"

#include <QHash>

#include <algorithm>

namespace Css {
namespace {

struct Tables {
    QVector<PropertySpec> properties;
    // Holds positions in properties rather than pointers, because the vector may move its elements
    // while it grows.
    QHash<QString, int> byName;
    QStringList atRules;
    QStringList allAtRules;
    QStringList pseudoClasses;
    QStringList pseudoElements;
};

// With offeredOnly false the list also holds names that are recognised but not suggested.
QStringList names(const CssData::Name *table, int count, bool offeredOnly)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        if (!offeredOnly || table[i].offered)
            out << QString::fromLatin1(table[i].name);
    out.sort();
    return out;
}

const Tables &tables()
{
    static const Tables t = [] {
        Tables t;
        int colorCount = 0;
        const Html5Data::NamedColor *colors = Html5Data::namedColors(&colorCount);
        QStringList colorNames{QStringLiteral("currentcolor"), QStringLiteral("transparent")};
        for (int i = 0; i < colorCount; ++i)
            colorNames << QString::fromLatin1(colors[i].name);
        const QStringList wide{QStringLiteral("inherit"), QStringLiteral("initial"), QStringLiteral("revert"),
                               QStringLiteral("unset")};
        // The one count is overwritten by each CssData call, so each table must be used up before
        // the next is fetched.
        int count = 0;
        const CssData::Property *props = CssData::properties(&count);
        for (int i = 0; i < count; ++i) {
            PropertySpec p;
            p.name = QString::fromLatin1(props[i].name);
            p.values = QString::fromLatin1(props[i].values).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (props[i].color)
                p.values += colorNames;
            p.values += wide;
            // A keyword can come both from the data and from the lists added above. The first copy
            // is kept, so the property's own keywords stay in front.
            p.values.removeDuplicates();
            p.offered = props[i].offered;
            // The size before the append is the position p is about to take, so these two lines
            // must keep this order.
            t.byName.insert(p.name, int(t.properties.size()));
            t.properties.append(p);
        }
        const CssData::Name *at = CssData::atRules(&count);
        t.atRules = names(at, count, true);
        t.allAtRules = names(at, count, false);
        const CssData::Name *pc = CssData::pseudoClasses(&count);
        t.pseudoClasses = names(pc, count, true);
        const CssData::Name *pe = CssData::pseudoElements(&count);
        t.pseudoElements = names(pe, count, true);
        return t;
    }();
    return t;
}

} // namespace

const QVector<PropertySpec> &properties()
{
    return tables().properties;
}

const PropertySpec *property(QStringView name)
{
    const Tables &t = tables();
    // Only the name asked for is lowered, so the lookup relies on lower-case names in the data.
    const auto it = t.byName.constFind(name.toString().toLower());
    return it == t.byName.cend() ? nullptr : &t.properties[*it];
}

bool isKnownProperty(QStringView name)
{
    // "--x" is a custom property, but a bare "--" is not.
    if (name.startsWith(QLatin1String("--")))
        return name.size() > 2;
    if (name.startsWith(QLatin1Char('-'))) {
        // A vendor's own: "-webkit-", "-moz-", "-ms-", "-o-" and the like.
        const qsizetype dash = name.indexOf(QLatin1Char('-'), 1);
        // In "-webkit-box" the second dash is at 7 with text behind it, so it passes. "-moz-" has
        // nothing after its dash and "-x" has no second dash, so both fail.
        return dash > 1 && dash + 1 < name.size();
    }
    return property(name) != nullptr;
}

bool isKnownAtRule(QStringView name)
{
    // A vendor at-rule is accepted on its leading dash alone, without a lookup.
    if (name.startsWith(QLatin1Char('-')))
        return true;
    const QStringList &all = tables().allAtRules;
    return std::any_of(all.cbegin(), all.cend(),
                       [&](const QString &n) { return name.compare(n, Qt::CaseInsensitive) == 0; });
}

const QStringList &atRules()
{
    return tables().atRules;
}

const QStringList &pseudoClasses()
{
    return tables().pseudoClasses;
}

const QStringList &pseudoElements()
{
    return tables().pseudoElements;
}

} // namespace Css
