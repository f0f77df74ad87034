#pragma once

#include <QString>
#include <QStringView>

// The CSS side of abbreviations: "m10" → "margin: 10px;", "p10-20" →
// "padding: 10px 20px;", "w100p" → "width: 100%;", "dib" → "display:
// inline-block;", "c#3" → "color: #333;", "bd1-s#000" → "border: 1px solid
// #000;", "pos:a" → "position: absolute;", and any property by its name.
namespace CssAbbreviation {

struct Result {
    bool ok = false;
    QString text;
    int caret = -1; // where the caret goes in text
};

Result expand(QStringView abbreviation);

// Where the abbreviation that ends at the end of `before` starts: back to
// white space, "{", ";" or a quote.  -1 when there is none.
int startBefore(QStringView before);

} // namespace CssAbbreviation
