#pragma once

#include "core/check/PageProblems.h"
#include "core/filetype/FileType.h"

#include <QString>
#include <QVector>

// The checks of the types that are not checked as HTML pages.
namespace TypeChecks {

// Whether XML is well formed: its first error, where the reader found it.
QVector<PageProblems::Problem> xml(const QString &text);
// Whether JSON parses: its error, at the character where it was found.
QVector<PageProblems::Problem> json(const QString &text);
// A style sheet: braces, brackets, strings and comments left open or closing
// nothing, unknown properties and at-rules, declarations without a value, and
// a property set twice in one rule (a warning).  Vendors' and custom
// properties are known.
QVector<PageProblems::Problem> css(const QString &text);
// A PHP template as the page its HTML makes: every PHP block blanked to
// spaces, its line breaks kept, so each place stays where it was.
QString phpBlanked(const QString &text);
// Why a type has no check, in words; empty when it has one.
QString noCheckReason(FileType::Type type);

} // namespace TypeChecks
