/*
 * Turns a short typed form such as "m10" into a whole CSS declaration and says where the caret
 * goes in it. expand() first looks the text up as a whole-declaration snippet; failing that, it
 * splits it into a name and a rest, resolves the name to a property and cuts the rest into parts
 * that value() completes one by one, with keyword() for the words. Any step that fails gives back
 * a default Result, whose ok is false. startBefore() finds the offset at which such a form begins
 * in the text before the caret. Nothing is kept between calls but constant tables and patterns,
 * built on first use.
 */
#include "core/assist/CssAbbreviation.h"

#include "core/html5/Css.h"

#include <QHash>
#include <QRegularExpression>

namespace CssAbbreviation {
namespace {

// Short names of properties, as hand-coders type them in other editors.
const QHash<QString, QString> &names()
{
    // Built once, on the first call, and shared from then on. The keys are lower case, and
    // expand() looks the name up exactly as typed. A name missing here may still be a full
    // property name, which expand() checks next.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const char *const pairs[][2] = {
            {"m", "margin"},
            {"mt", "margin-top"},
            {"mr", "margin-right"},
            {"mb", "margin-bottom"},
            {"ml", "margin-left"},
            {"p", "padding"},
            {"pt", "padding-top"},
            {"pr", "padding-right"},
            {"pb", "padding-bottom"},
            {"pl", "padding-left"},
            {"w", "width"},
            {"h", "height"},
            {"maw", "max-width"},
            {"mah", "max-height"},
            {"miw", "min-width"},
            {"mih", "min-height"},
            {"c", "color"},
            {"bg", "background"},
            {"bgc", "background-color"},
            {"bgi", "background-image"},
            {"d", "display"},
            {"pos", "position"},
            {"t", "top"},
            {"r", "right"},
            {"b", "bottom"},
            {"l", "left"},
            {"z", "z-index"},
            {"fz", "font-size"},
            {"fw", "font-weight"},
            {"ff", "font-family"},
            {"fs", "font-style"},
            {"lh", "line-height"},
            {"ta", "text-align"},
            {"td", "text-decoration"},
            {"tt", "text-transform"},
            {"va", "vertical-align"},
            {"bd", "border"},
            {"bdt", "border-top"},
            {"bdr", "border-right"},
            {"bdb", "border-bottom"},
            {"bdl", "border-left"},
            {"bdrs", "border-radius"},
            {"bdc", "border-color"},
            {"bxz", "box-sizing"},
            {"bxsh", "box-shadow"},
            {"ov", "overflow"},
            {"op", "opacity"},
            {"cur", "cursor"},
            {"fl", "float"},
            {"cl", "clear"},
            {"v", "visibility"},
            {"ws", "white-space"},
            {"lis", "list-style"},
            {"ol", "outline"},
            {"fx", "flex"},
            {"fxd", "flex-direction"},
            {"fxw", "flex-wrap"},
            {"jc", "justify-content"},
            {"ai", "align-items"},
            {"ac", "align-content"},
            {"g", "gap"},
            {"gtc", "grid-template-columns"},
            {"trs", "transition"},
            {"trf", "transform"},
            {"cnt", "content"},
            {"ord", "order"},
        };
        for (const auto &p : pairs)
            t.insert(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]));
        return t;
    }();
    return table;
}

// Whole declarations that have a name of their own.
const QHash<QString, QString> &snippets()
{
    // These forms are letters only, so the split in expand() would take all of "tac" for a
    // property name and find no value in it. That is why such value shorthands need a table of
    // their own, searched before the split.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const char *const pairs[][2] = {
            {"db", "display: block"},
            {"di", "display: inline"},
            {"dib", "display: inline-block"},
            {"dn", "display: none"},
            {"df", "display: flex"},
            {"dif", "display: inline-flex"},
            {"dg", "display: grid"},
            {"fwb", "font-weight: bold"},
            {"fwn", "font-weight: normal"},
            {"fsi", "font-style: italic"},
            {"tac", "text-align: center"},
            {"tal", "text-align: left"},
            {"tar", "text-align: right"},
            {"taj", "text-align: justify"},
            {"tdn", "text-decoration: none"},
            {"tdu", "text-decoration: underline"},
            {"ttu", "text-transform: uppercase"},
            {"ovh", "overflow: hidden"},
            {"ova", "overflow: auto"},
            {"curp", "cursor: pointer"},
            {"fll", "float: left"},
            {"flr", "float: right"},
            {"fln", "float: none"},
            {"clb", "clear: both"},
            {"vh", "visibility: hidden"},
            {"wsnw", "white-space: nowrap"},
            {"lisn", "list-style: none"},
            {"bxzbb", "box-sizing: border-box"},
            {"jcc", "justify-content: center"},
            {"jcsb", "justify-content: space-between"},
            {"aic", "align-items: center"},
            {"fxdc", "flex-direction: column"},
            {"fxww", "flex-wrap: wrap"},
            {"bdn", "border: none"},
            {"posa", "position: absolute"},
            {"posr", "position: relative"},
            {"posf", "position: fixed"},
            {"poss", "position: sticky"},
        };
        for (const auto &p : pairs)
            t.insert(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]));
        return t;
    }();
    return table;
}

// Keywords by their first letters, after "name:" or among values.
QString keyword(const QString &property, const QString &alias)
{
    // These apply to every property and win over its own value list, so an alias added here hides
    // any property value with the same initials or beginning.
    static const QHash<QString, QString> common = {
        {QStringLiteral("a"), QStringLiteral("auto")},        {QStringLiteral("n"), QStringLiteral("none")},
        {QStringLiteral("s"), QStringLiteral("solid")},       {QStringLiteral("d"), QStringLiteral("dashed")},
        {QStringLiteral("dt"), QStringLiteral("dotted")},     {QStringLiteral("i"), QStringLiteral("inherit")},
        {QStringLiteral("t"), QStringLiteral("transparent")},
    };
    // Must come before the common table, because "a" and "s" are in both: "pos:s" gives "static"
    // here, while "s" for a border gives "solid".
    if (property == QLatin1String("position")) {
        static const QHash<QString, QString> pos = {{QStringLiteral("a"), QStringLiteral("absolute")},
                                                    {QStringLiteral("r"), QStringLiteral("relative")},
                                                    {QStringLiteral("f"), QStringLiteral("fixed")},
                                                    {QStringLiteral("s"), QStringLiteral("static")}};
        if (pos.contains(alias))
            return pos.value(alias);
    }
    if (common.contains(alias))
        return common.value(alias);
    // A keyword of the property itself whose words' initials the alias is, or that it starts.
    if (const Css::PropertySpec *p = Css::property(property)) {
        // Initials are tried over the whole list before beginnings, so a value "inline-block"
        // answers to "ib" even when another value starts with those letters. Within each pass the
        // first match in list order wins.
        for (const QString &v : p->values) {
            QString initials;
            for (const QString &part : v.split(QLatin1Char('-')))
                initials += part.left(1);
            if (initials == alias)
                return v;
        }
        for (const QString &v : p->values)
            if (v.startsWith(alias))
                return v;
    }
    // An unknown word goes through as typed, so a value missing from the lists can still be
    // written out in full.
    return alias;
}

// Properties for which a bare number is already a full value, so value() must not add "px":
// "lh1.5" becomes "line-height: 1.5;", while "w10" becomes "width: 10px;".
bool unitless(const QString &property)
{
    for (const char *p :
         {"line-height", "opacity", "z-index", "flex", "flex-grow", "flex-shrink", "font-weight", "order", "zoom"})
        if (property == QLatin1String(p))
            return true;
    return false;
}

// Takes the digits without their "#". One digit is tripled, "3" to "#333"; a pair is written three
// times, "ab" to "#ababab"; longer runs keep their digits.
QString hexColour(const QString &digits)
{
    switch (digits.size()) {
    case 1:
        return QLatin1Char('#') + digits.repeated(3);
    case 2:
        return QLatin1Char('#') + digits.repeated(3);
    default:
        return QLatin1Char('#') + digits;
    }
}

// "10", "100p", "1.5e", "-10", "#3", "s", "auto" → one value.
QString value(const QString &property, const QString &part, bool *ok)
{
    // Sign and leading digits are optional, so "-10" and ".5" are numbers too. The letters after
    // the number form the unit: "1.5e" is cut into "1.5" and "e".
    static const QRegularExpression number(QStringLiteral("^(-?\\d*\\.?\\d+)([a-z%]*)$"));
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{1,8})$"));
    if (const auto m = hex.match(part); m.hasMatch())
        return hexColour(m.captured(1).toLower());
    if (const auto m = number.match(part); m.hasMatch()) {
        // Only the four one-letter units are expanded; a longer one such as "vw" stays as typed. A
        // bare number gets "px" unless it is exactly "0" or the property is unitless, so "10"
        // becomes "10px" and "0" stays "0".
        QString unit = m.captured(2);
        if (unit == QLatin1String("p"))
            unit = QStringLiteral("%");
        else if (unit == QLatin1String("e"))
            unit = QStringLiteral("em");
        else if (unit == QLatin1String("x"))
            unit = QStringLiteral("ex");
        else if (unit == QLatin1String("r"))
            unit = QStringLiteral("rem");
        else if (unit.isEmpty() && !unitless(property) && m.captured(1) != QLatin1String("0"))
            unit = QStringLiteral("px");
        return m.captured(1) + unit;
    }
    // What is neither colour nor number has to begin with a letter to be a keyword. ok is only
    // ever cleared, never set, so the caller must start it as true.
    if (part.isEmpty() || !part[0].isLetter()) {
        *ok = false;
        return {};
    }
    return keyword(property, part);
}

} // namespace

Result expand(QStringView abbreviation)
{
    const QString abbr = abbreviation.trimmed().toString();
    if (abbr.isEmpty())
        return {};
    // Snippets match in any letter case, but the name below is matched as typed and has to be
    // lower case.
    const QString lower = abbr.toLower();
    if (snippets().contains(lower)) {
        const QString text = snippets().value(lower) + QLatin1Char(';');
        return {true, text, int(text.size())};
    }
    // The name: up to a ":", a digit, "#" or a "-" before a digit.
    static const QRegularExpression split(QStringLiteral("^([a-z][a-z-]*?)(?::(.*)|(-?[\\d.#].*))?$"));
    const QRegularExpressionMatch m = split.match(abbr);
    if (!m.hasMatch())
        return {};
    const QString name = m.captured(1);
    // The short names come first; a full property name is taken only when the table has no such
    // key.
    QString property = names().value(name);
    if (property.isEmpty() && Css::isKnownProperty(name))
        property = name;
    if (property.isEmpty())
        return {};
    // Group 2 holds what follows a ":", group 3 what follows the name directly; at most one of
    // them takes part in a match, and the other is empty.
    QString rest = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
    // A name alone, or one with just a ":", leaves the value to be typed: "m" gives "margin: ;"
    // with the caret at 8, just before the semicolon.
    if (rest.isEmpty()) {
        const QString text = property + QLatin1String(": ;");
        return {true, text, int(text.size()) - 1};
    }
    // Values: "-" separates, "--" separates a negative one; "#" starts a colour.
    rest.replace(QLatin1String("#"), QLatin1String("-#"));
    // From here "~" marks a minus sign, so that the split at "-" doesn't eat it: "10--5" becomes
    // "10-~5", which gives 10px and -5px.
    rest.replace(QLatin1String("--"), QLatin1String("-~"));
    // A single leading "-" before a digit or point is a sign too, as in "m-10". The "-" just put
    // before a leading "#" is left alone, and the split drops the empty part it makes.
    if (rest.startsWith(QLatin1Char('-')) && rest.size() > 1 && (rest[1].isDigit() || rest[1] == QLatin1Char('.')))
        rest[0] = QLatin1Char('~');
    QStringList values;
    bool ok = true;
    // Each part gets its minus sign back before value() sees it. One part that can't be read
    // discards the whole expansion, so no half-finished declaration is returned.
    for (QString part : rest.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        part.replace(QLatin1Char('~'), QLatin1Char('-'));
        values << value(property, part, &ok);
        if (!ok)
            return {};
    }
    const QString text = property + QLatin1String(": ") + values.join(QLatin1Char(' ')) + QLatin1Char(';');
    return {true, text, int(text.size())};
}

// Returns an offset into before. ":" and "#" don't stop the walk, so "pos:a" and "c#3" stay in one
// piece. In "color: red;m10" it stops after the semicolon and returns 11; text ending in a space
// gives -1.
int startBefore(QStringView before)
{
    int s = int(before.size());
    while (s > 0 && !before[s - 1].isSpace() && !QStringView(u"{;\"'").contains(before[s - 1]))
        --s;
    return s < before.size() ? s : -1;
}

} // namespace CssAbbreviation
