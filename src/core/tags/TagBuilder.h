#pragma once

#include <QString>

// Markup around a selection, as text in and text out.  The caller reads the
// selection, passes the document's case rule and writes the result back in
// one replacement; nothing here knows an editor.
namespace TagBuilder {

inline const QString CrLf = QStringLiteral("\r\n");

// The whole tag text, attributes included, in the document's case.
QString caseTag(const QString &tagText, bool uppercase);

// "<T>" + S
QString insertOpenTag(const QString &selection, const QString &tag, bool uppercase);
// "<T>" + S + "</T>"
QString wrapInTag(const QString &selection, const QString &tag, bool uppercase);
// "<O>" + S + "</C>"
QString wrapInTagPair(const QString &selection, const QString &open, const QString &close, bool uppercase);
// "<!--" + S + "-->", never cased.
QString comment(const QString &selection);
// The cased entity in front of the selection, without a semicolon.
QString escapeSequence(const QString &selection, const QString &entity, bool uppercase);

} // namespace TagBuilder
