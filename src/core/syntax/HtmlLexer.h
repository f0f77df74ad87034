#pragma once

#include <QStringView>
#include <QVector>

// Splits HTML into coloured kinds one line at a time.  A line's result depends
// only on its text and the state the line before ended in, so an edit only
// needs the lines from the change on until the state comes out as before.
namespace HtmlLexer {

enum class Kind : unsigned char {
    Text,
    Tag,         // "<", "</", the name, "/>" and ">"
    Attribute,   // a name and its "="
    Value,       // quoted or not, quotes included
    Comment,     // "<!-- ... -->"
    Reference,   // "&amp;", "&#160;", "&#xA0;"
    Declaration, // "<!DOCTYPE ...>", "<?xml ...?>"
    Script,      // text inside <script>
    Style,       // text inside <style>
    CodeString,  // a string inside a script or style
    CodeComment, // a comment inside a script or style
    CodeKeyword, // a JavaScript keyword
};

// The language a span is written in: a page holds CSS in <style> and style="",
// JavaScript or JSON in <script>.
enum class Lang : unsigned char { Markup, Css, JavaScript, Json, Php };

struct Span {
    int start;
    int length;
    Kind kind;
    Lang lang = Lang::Markup;
    bool operator==(const Span &o) const
    {
        return start == o.start && length == o.length && kind == o.kind && lang == o.lang;
    }
};

// 0 is text outside any markup: the state before the first line.
using State = int;
constexpr State Start = 0;

// Appends the spans of the line (without its line break) to out, every
// character covered, adjacent spans of one kind merged; returns the state
// the next line starts in.
State lexLine(QStringView line, State in, QVector<Span> &out);

// The state after the line, without collecting spans.
State stateAfter(QStringView line, State in);

// The language the next line starts in, for a state of this lexer, and the
// state of that language's own lexer there.
Lang langOf(State state);
State codeStateOf(State state);

// A PHP template: a page whose "<?php ... ?>" and "<?= ... ?>" blocks are
// code (keywords, variables as Attribute, strings, comments), the markup
// around them as above.  A block left open runs to the end of the file.
State lexPhpLine(QStringView line, State in, QVector<Span> &out);
State stateAfterPhp(QStringView line, State in);

} // namespace HtmlLexer
