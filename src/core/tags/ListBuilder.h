#pragma once

#include "core/Version.h"

#include <QString>

// Turns selected lines into list markup.  Lines are split at LF only; every
// CR and LF stays where it was.
namespace ListBuilder {

// The selection without leading and trailing blanks (code 32 only).
QString trimmedBody(const QString &selection);

QString wrapInList(const QString &selection, const QString &listTag, const QString &itemTag, bool uppercase);

struct DefinitionList {
    QString text;
    // True when terms and definitions do not pair up and the user is warned.
    bool mismatch = false;
};
DefinitionList wrapInDefinitionList(const QString &selection, bool uppercase);

inline const QString MismatchText = QStringLiteral("The number of terms does not match\r\nthe number of definitions.");
inline const QString MismatchTitle = Product::Name + QStringLiteral(" Definition List Error.");

} // namespace ListBuilder
