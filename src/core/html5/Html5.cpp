/*
 * Answers questions about HTML elements, attributes, character references and colour names from
 * tables built once on first use. The Tables constructor copies the raw arrays into hashes and
 * lists, and the public functions read them through tables(). Element, attribute and colour
 * lookups lower the name first, while reference names are looked up exactly as written.
 * decodeReferences() builds on referenceCharacters() and can record where each output character
 * came from.
 */
#include "core/html5/Html5.h"

#include "core/html5/Html5Data.h"

#include <QHash>

#include <algorithm>

namespace Html5 {
namespace {

AttributeSpec toSpec(const Html5Data::Attribute &a)
{
    AttributeSpec s;
    s.name = QLatin1String(a.name);
    s.boolean = a.boolean;
    // An empty string marks free text and leaves the list empty, which is how callers tell it from
    // an enumerated attribute.
    if (*a.values)
        s.values = QString::fromLatin1(a.values).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return s;
}

struct Tables {
    QStringList names;
    QHash<QString, QVector<AttributeSpec>> own;
    QVector<AttributeSpec> global;
    QHash<QString, bool> voids;
    QVector<ReferenceSpec> references;
    QHash<QString, int> colors;
    QHash<QString, int> referenceIndex;

    Tables()
    {
        // n is reused for each array's length, so each loop must finish before the next fetch.
        int n = 0;
        const Html5Data::Element *elements = Html5Data::elements(&n);
        for (int i = 0; i < n; ++i) {
            const QString name = QLatin1String(elements[i].name);
            names.append(name);
            QVector<AttributeSpec> attrs;
            for (int j = 0; j < elements[i].attributeCount; ++j)
                attrs.append(toSpec(elements[i].attributes[j]));
            own.insert(name, attrs);
        }
        const Html5Data::Attribute *globals = Html5Data::globalAttributes(&n);
        for (int i = 0; i < n; ++i)
            global.append(toSpec(globals[i]));
        const char *const *v = Html5Data::voidElements(&n);
        for (int i = 0; i < n; ++i)
            voids.insert(QLatin1String(v[i]), true);
        const Html5Data::NamedColor *named = Html5Data::namedColors(&n);
        for (int i = 0; i < n; ++i)
            colors.insert(QLatin1String(named[i].name), int(named[i].rgb));
        const Html5Data::Reference *refs = Html5Data::references(&n);
        references.reserve(n);
        for (int i = 0; i < n; ++i) {
            // The index stored is the position in references, which holds because both are filled
            // in the same pass. Sorting or filtering one alone would break referenceCharacters().
            referenceIndex.insert(QLatin1String(refs[i].name), i);
            references.append({QLatin1String(refs[i].name), QString::fromUtf8(refs[i].characters)});
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

} // namespace

const QStringList &elementNames()
{
    return tables().names;
}

bool isKnownElement(QStringView name)
{
    return tables().own.contains(name.toString().toLower());
}

bool isVoid(QStringView name)
{
    return tables().voids.contains(name.toString().toLower());
}

QVector<AttributeSpec> attributesOf(QStringView element)
{
    const Tables &t = tables();
    // An unknown element has no entry in own, so the result is just the global attributes. The
    // joined vector is a new one on each call.
    return t.own.value(element.toString().toLower()) + t.global;
}

std::optional<AttributeSpec> attribute(QStringView element, QStringView name)
{
    const QString lower = name.toString().toLower();
    // The element's own attributes come first, so one of them wins over a global attribute of the
    // same name.
    for (const AttributeSpec &a : attributesOf(element))
        if (a.name == lower)
            return a;
    return std::nullopt;
}

bool isBooleanAttribute(QStringView element, QStringView name)
{
    const auto a = attribute(element, name);
    return a && a->boolean;
}

const QVector<ReferenceSpec> &references()
{
    return tables().references;
}

QString referenceCharacters(QStringView name)
{
    const Tables &t = tables();
    // Case is kept because it matters here: "Auml;" and "auml;" are different letters.
    QString key = name.toString();
    int i = t.referenceIndex.value(key, -1);
    // A name without its semicolon is tried as the legacy form first, then with the semicolon
    // added.
    if (i < 0 && !key.endsWith(QLatin1Char(';')))
        i = t.referenceIndex.value(key + QLatin1Char(';'), -1);
    return i < 0 ? QString() : t.references[i].characters;
}

// Decodes in one pass from left to right, so decoded output is not decoded again: "&amp;lt;"
// becomes "&lt;". With offsets asked for, "a&lt;b" gives "a<b" and the offsets 0, 1, 5, 6.
QString decodeReferences(QStringView value, QVector<int> *sourceOffsets)
{
    QString out;
    out.reserve(value.size());
    if (sourceOffsets) {
        sourceOffsets->clear();
        sourceOffsets->reserve(value.size() + 1);
    }
    auto take = [&](const QString &chars, int at) {
        out += chars;
        // One entry goes in for each UTF-16 unit, so a character beyond the basic plane adds the
        // same offset twice and the list stays in step with out.
        if (sourceOffsets)
            sourceOffsets->insert(sourceOffsets->size(), chars.size(), at);
    };
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('&')) {
            const int semi = int(value.indexOf(QLatin1Char(';'), i));
            // The limit of 32 keeps a bare "&" from being paired with a semicolon far along in the
            // text.
            if (semi > i && semi - i <= 32) {
                const QStringView body = value.mid(i + 1, semi - i - 1);
                QString chars;
                if (body.startsWith(QLatin1Char('#'))) {
                    bool ok = false;
                    // "#x41" is read as hexadecimal and "#65" as decimal; both give "A".
                    const uint code = body.startsWith(u"#x", Qt::CaseInsensitive) ? body.mid(2).toUInt(&ok, 16)
                                                                                  : body.mid(1).toUInt(&ok, 10);
                    // Zero, numbers above Unicode's last code point and failed conversions leave
                    // chars empty, so the text stays as written.
                    if (ok && code > 0 && code <= 0x10FFFF)
                        chars = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                } else {
                    chars = referenceCharacters(body.toString() + QLatin1Char(';'));
                }
                if (!chars.isEmpty()) {
                    take(chars, i);
                    // The loop's own increment then steps past the semicolon.
                    i = semi;
                    continue;
                }
            }
        }
        // For an undecoded reference only the "&" is copied here; the rest follows as ordinary
        // characters.
        out += value[i];
        if (sourceOffsets)
            sourceOffsets->append(i);
    }
    // The closing entry lets the end of a range in out be mapped back too, so the list is one
    // longer than the output.
    if (sourceOffsets)
        sourceOffsets->append(int(value.size()));
    return out;
}

int namedColor(QStringView name)
{
    // A real colour fits in 24 bits and is not negative, so -1 can't be mistaken for one.
    return tables().colors.value(name.toString().toLower(), -1);
}

} // namespace Html5
