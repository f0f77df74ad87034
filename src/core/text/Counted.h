#pragma once

#include <QString>

// A count with its noun as English reads it: "1 match", "2 matches", "0 files".
inline QString counted(int n, const char *one, const char *many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}
