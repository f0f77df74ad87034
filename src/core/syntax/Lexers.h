#pragma once

#include "core/filetype/FileType.h"
#include "core/syntax/HtmlLexer.h"

// The line lexer each file type is coloured with.  All share HtmlLexer's
// spans, kinds and the rule that a line's colours depend only on its text and
// the state the line before ended in.
namespace Lexers {

using LexLine = HtmlLexer::State (*)(QStringView line, HtmlLexer::State in, QVector<HtmlLexer::Span> &out);
using StateAfter = HtmlLexer::State (*)(QStringView line, HtmlLexer::State in);

struct Lexer {
    LexLine lexLine = nullptr; // null: the type has no colours
    StateAfter stateAfter = nullptr;
    bool isHtml = false; // its states are HtmlLexer's (markup, style and script text)
};

Lexer forType(FileType::Type type);

} // namespace Lexers
