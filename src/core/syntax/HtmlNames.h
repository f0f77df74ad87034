#pragma once

#include <QChar>

namespace HtmlNames {

// A character that can stand in a tag or attribute name as pages write them.
inline bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':')
           || c == QLatin1Char('.');
}

} // namespace HtmlNames
