#pragma once

#include "core/check/PageProblems.h"

#include <QStringView>

// Links within the page that lead nowhere: href="#name" (in a and area) with
// no element whose id is name and no a whose name is name, and
// usemap="#name" with no map of that name.  Names compare exactly, after
// character references are decoded; "#" alone and "#top" are HTML's own.
namespace InPageLinks {

QVector<PageProblems::Problem> missingTargets(QStringView page);

} // namespace InPageLinks
