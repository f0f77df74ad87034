#pragma once

#include "core/check/PageProblems.h"

#include <QString>

// Checks markup with libtidy (HTML5, report only: the text is never
// changed).  Safe to call from any thread; each call has its own checker.
namespace TidyCheck {

struct Result {
    QVector<PageProblems::Problem> problems;
    QString failure; // why no check could be made, in words; empty when it ran
};
Result run(const QString &text);

} // namespace TidyCheck
