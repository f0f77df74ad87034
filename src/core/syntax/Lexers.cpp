/*
 * Chooses the pair of line functions that colour a file type; Html and Xml share one pair, and Php
 * has its own but is still flagged as HTML.
 */
#include "core/syntax/Lexers.h"

#include "core/syntax/CodeLexers.h"

namespace Lexers {

Lexer forType(FileType::Type type)
{
    using T = FileType::Type;
    switch (type) {
    case T::Html:
    case T::Xml:
        return {&HtmlLexer::lexLine, &HtmlLexer::stateAfter, true};
    case T::Php:
        return {&HtmlLexer::lexPhpLine, &HtmlLexer::stateAfterPhp, true};
    case T::Css:
        return {&CssLexer::lexLine, &CssLexer::stateAfter, false};
    case T::JavaScript:
        return {&JsLexer::lexLine, &JsLexer::stateAfter, false};
    case T::Json:
        return {&JsonLexer::lexLine, &JsonLexer::stateAfter, false};
    case T::PlainText:
        break;
    }
    // Both pointers are null here, so test lexLine before calling it.
    return {};
}

} // namespace Lexers
