#pragma once

#include "core/syntax/HtmlLexer.h"

// Line lexers for the site's other languages, in HtmlLexer's terms: every
// character of a line gets a kind, and a line depends only on its text and
// the state the line before ended in.  Their kinds reuse HtmlLexer's groups
// (and so the colours the user knows): in CSS selectors are Tag, properties
// Attribute, values Value, at-rules and !important CodeKeyword; in JavaScript
// keywords are CodeKeyword, numbers Value, strings, template text and regular
// expressions CodeString; in JSON keys are Attribute, strings CodeString,
// numbers Value and true, false and null CodeKeyword.
namespace CssLexer {
HtmlLexer::State lexLine(QStringView line, HtmlLexer::State in, QVector<HtmlLexer::Span> &out);
HtmlLexer::State stateAfter(QStringView line, HtmlLexer::State in);
} // namespace CssLexer

namespace JsLexer {
HtmlLexer::State lexLine(QStringView line, HtmlLexer::State in, QVector<HtmlLexer::Span> &out);
HtmlLexer::State stateAfter(QStringView line, HtmlLexer::State in);
} // namespace JsLexer

namespace JsonLexer {
HtmlLexer::State lexLine(QStringView line, HtmlLexer::State in, QVector<HtmlLexer::Span> &out);
HtmlLexer::State stateAfter(QStringView line, HtmlLexer::State in);
} // namespace JsonLexer
