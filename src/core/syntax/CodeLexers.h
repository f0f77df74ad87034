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

// The same lexers for a part of a line, [from, line.size()), as a page holds
// them: spans keep the line's positions, carry the language, and what the
// language leaves plain takes `plain`.
namespace CodeLexers {
HtmlLexer::State css(QStringView line, int from, HtmlLexer::State in, QVector<HtmlLexer::Span> *out,
                     HtmlLexer::Kind plain);
HtmlLexer::State js(QStringView line, int from, HtmlLexer::State in, QVector<HtmlLexer::Span> *out,
                    HtmlLexer::Kind plain);
void json(QStringView line, int from, QVector<HtmlLexer::Span> *out, HtmlLexer::Kind plain);
// The state of a style attribute's value: declarations inside a rule.
HtmlLexer::State cssDeclarations();
// Where a CSS state stands.
enum class CssPlace { Selector, Property, Value, Prelude, Comment };
CssPlace cssPlace(HtmlLexer::State state);
} // namespace CodeLexers
