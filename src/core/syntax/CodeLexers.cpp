/*
 * Splits lines of CSS, JavaScript and JSON into spans of a kind, one line at a time, and carries
 * whatever is still open at a line's end in a single number. The CSS and JavaScript scanners
 * unpack that number into a struct, walk the line and pack it again, so lines must be fed in
 * order, each with the state the one before it returned. JSON carries nothing over. The scanners
 * may report single characters, because Spans joins touching pieces. The functions at the end are
 * thin entries to these scanners.
 */
#include "core/syntax/CodeLexers.h"

namespace {

using HtmlLexer::Kind;
using HtmlLexer::Span;
using HtmlLexer::State;

// Collects spans, merging a run of one kind; without a list only the state counts.
class Spans
{
public:
    // The list stays the caller's and must outlive this object; it may already hold spans, and new
    // ones are appended after them.
    Spans(QVector<Span> *out, HtmlLexer::Lang lang, Kind plain) : m_out(out), m_lang(lang), m_plain(plain) {}
    void add(int start, int end, Kind kind)
    {
        if (!m_out || end <= start)
            return;
        // Plain text takes the caller's kind before the comparison below, so that merging works on
        // the kind that is really stored.
        if (kind == Kind::Text)
            kind = m_plain;
        // Only spans that touch are joined: the five letters of "color", added one by one, become
        // one span of length 5, while a gap starts a new one.
        if (!m_out->isEmpty() && m_out->last().kind == kind && m_out->last().lang == m_lang
            && m_out->last().start + m_out->last().length == start)
            m_out->last().length += end - start;
        else
            m_out->append(Span{start, end - start, kind, m_lang});
    }

private:
    QVector<Span> *m_out;
    HtmlLexer::Lang m_lang;
    Kind m_plain;
};

bool isIdentStart(QChar c)
{
    // Everything from 0x80 up counts as part of a name, so surrogate halves do not break an
    // identifier in two.
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

bool isIdentChar(QChar c)
{
    return isIdentStart(c) || c.isDigit();
}

// A quoted string from its quote at `i`: the index after its closing quote, or the line's end.
int stringEnd(QStringView line, int i)
{
    // The caller must pass the index of the opening quote, as the character there decides which
    // one closes the string.
    const QChar quote = line[i];
    const int n = int(line.size());
    for (int j = i + 1; j < n; ++j) {
        // The character after a backslash is stepped over, so in "a\"b" the middle quote does not
        // close the string and the result is 6, just past the last one.
        if (line[j] == QLatin1Char('\\'))
            ++j;
        else if (line[j] == quote)
            return j + 1;
    }
    return n;
}

// ---- CSS ---------------------------------------------------------------------
// State bits: mode (0 selectors, 1 property names, 2 values, 3 an at-rule's
// prelude), in a comment, the prelude opens rules (@media), the depth, and a
// bit a level saying whether that block holds declarations.
namespace Css {
// These values are stored as the two low bits of the state, so there is no room for a fifth mode.
enum Mode { Selector = 0, Name = 1, Value = 2, Prelude = 3 };
constexpr int kCommentBit = 1 << 2;
constexpr int kRulesBit = 1 << 3;
constexpr int kDepthShift = 4;
constexpr int kMaxDepth = 12; // small enough for the state to fit inside a page's
constexpr int kStackShift = 9;

struct St {
    int mode = Selector;
    bool comment = false;
    bool preludeOpensRules = false;
    int depth = 0;
    int stack = 0; // bit d: the block at depth d+1 holds declarations

    static St from(State s)
    {
        St t;
        // A negative number has its high bits set and would unpack as a deep nest of blocks, so it
        // is read as the start.
        if (s < 0)
            s = 0;
        t.mode = s & 3;
        t.comment = s & kCommentBit;
        t.preludeOpensRules = s & kRulesBit;
        t.depth = (s >> kDepthShift) & 31;
        t.stack = (s >> kStackShift) & ((1 << kMaxDepth) - 1);
        return t;
    }
    State pack() const
    {
        // The layout must mirror from(): mode in bits 0 and 1, the flags in 2 and 3, the depth
        // from 4 and the stack from 9.
        return mode | (comment ? kCommentBit : 0) | (preludeOpensRules ? kRulesBit : 0) | (depth << kDepthShift)
               | (stack << kStackShift);
    }
    void open(bool declarations)
    {
        // Beyond the limit only the mode changes, so the stack never needs a bit that pack() has
        // no place for. The bit is cleared as well as set, because a closed block at the same
        // depth may have left it on.
        if (depth < kMaxDepth) {
            stack = declarations ? (stack | (1 << depth)) : (stack & ~(1 << depth));
            ++depth;
        }
        mode = declarations ? Name : Selector;
    }
    void close()
    {
        // A stray "}" at the top level leaves the depth at 0 instead of making it negative.
        if (depth > 0)
            --depth;
        // The mode comes from the block now innermost, at bit depth - 1; outside all blocks
        // selectors are expected.
        mode = depth > 0 && (stack & (1 << (depth - 1))) ? Name : Selector;
    }
};

bool opensRules(QStringView atRule)
{
    // At-rules not listed, such as @font-face, get a block of declarations.
    for (const char *name : {"media", "supports", "layer", "container", "document", "-moz-document", "keyframes",
                             "-webkit-keyframes", "scope", "starting-style"})
        if (atRule.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// For "@media print { a { color: red } }" the first brace opens a block of rules and "a" is a
// selector; the second opens declarations, so "color" is a name and "red" a value. The first "}"
// returns to depth 1, whose bit is clear, and so to selectors.
State lex(QStringView line, int from, State in, QVector<Span> *out, Kind plain)
{
    St st = St::from(in);
    Spans spans(out, HtmlLexer::Lang::Css, plain);
    const int n = int(line.size());
    int i = from;
    while (i < n) {
        if (st.comment) {
            const int close = int(line.indexOf(QLatin1String("*/"), i));
            const int end = close < 0 ? n : close + 2;
            spans.add(i, end, Kind::CodeComment);
            st.comment = close < 0;
            i = end;
            continue;
        }
        const QChar c = line[i];
        if (c == QLatin1Char('/') && i + 1 < n && line[i + 1] == QLatin1Char('*')) {
            st.comment = true;
            spans.add(i, i + 2, Kind::CodeComment);
            i += 2;
            continue;
        }
        // Strings are taken whole before braces and semicolons are looked at, so content: "}"
        // closes no block.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = stringEnd(line, i);
            spans.add(i, end, Kind::CodeString);
            i = end;
            continue;
        }
        // Inside a value "@" is an ordinary character and must not start a prelude.
        if (c == QLatin1Char('@') && st.mode != Value) {
            int j = i + 1;
            while (j < n && (isIdentChar(line[j]) || line[j] == QLatin1Char('-')))
                ++j;
            spans.add(i, j, Kind::CodeKeyword);
            st.preludeOpensRules = opensRules(line.mid(i + 1, j - i - 1));
            st.mode = Prelude;
            i = j;
            continue;
        }
        if (c == QLatin1Char('{')) {
            spans.add(i, i + 1, Kind::Text);
            // A rule's block holds declarations (and rules nested in them); @media and its kind hold rules.
            st.open(st.mode != Prelude || !st.preludeOpensRules);
            ++i;
            continue;
        }
        if (c == QLatin1Char('}')) {
            spans.add(i, i + 1, Kind::Text);
            st.close();
            ++i;
            continue;
        }
        if (c == QLatin1Char(';')) {
            spans.add(i, i + 1, Kind::Text);
            // A semicolon ends a value, or an at-rule without a block such as @import, which
            // returns to what the enclosing block holds.
            if (st.mode == Value)
                st.mode = Name;
            else if (st.mode == Prelude)
                st.mode = st.depth > 0 && (st.stack & (1 << (st.depth - 1))) ? Name : Selector;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            spans.add(i, i + 1, Kind::Text);
            ++i;
            continue;
        }
        switch (st.mode) {
        case Selector:
            spans.add(i, i + 1, c == QLatin1Char(',') ? Kind::Text : Kind::Tag);
            ++i;
            break;
        case Name:
            if (c == QLatin1Char(':')) {
                spans.add(i, i + 1, Kind::Text);
                st.mode = Value;
            } else {
                spans.add(i, i + 1, Kind::Attribute);
            }
            ++i;
            break;
        case Value:
        case Prelude:
            // Spaces between "!" and its word are allowed, so "! important" is one keyword span.
            if (c == QLatin1Char('!')) {
                int j = i + 1;
                while (j < n && line[j].isSpace())
                    ++j;
                while (j < n && isIdentChar(line[j]))
                    ++j;
                spans.add(i, j, Kind::CodeKeyword);
                i = j;
            } else {
                spans.add(i, i + 1,
                          c == QLatin1Char(',') || c == QLatin1Char('(') || c == QLatin1Char(')') ? Kind::Text
                                                                                                  : Kind::Value);
                ++i;
            }
            break;
        }
    }
    return st.pack();
}
} // namespace Css

// ---- JavaScript -------------------------------------------------------------
// State bits: mode (0 code, 1 a block comment, 2 template text), whether a
// "/" would start a regular expression, and for each template the code is
// inside through "${" (up to four), how many braces it opened since.
namespace Js {
enum Mode { Code = 0, Comment = 1, Template = 2 };
constexpr int kMaxDepth = 4;

// The defaults pack to 0, the same number that from() reads as the start.
struct St {
    int mode = Code;
    bool regexOk = true;
    int depth = 0;
    int braces[kMaxDepth] = {0, 0, 0, 0};

    static St from(State s)
    {
        St t;
        if (s <= 0)
            return t; // 0: the start, where a regular expression may come
        t.mode = s & 3;
        // The bit is stored inverted so that the zero state allows a regular expression.
        t.regexOk = !(s & 4);
        t.depth = (s >> 3) & 7;
        for (int d = 0; d < kMaxDepth; ++d)
            t.braces[d] = (s >> (6 + 4 * d)) & 15;
        return t;
    }
    State pack() const
    {
        State s = mode | (regexOk ? 0 : 4) | (depth << 3);
        // Each count has four bits; without the cap a sixteenth open brace would spill into the
        // next template's count.
        for (int d = 0; d < kMaxDepth; ++d)
            s |= qMin(braces[d], 15) << (6 + 4 * d);
        return s;
    }
};

bool isKeyword(QStringView w)
{
    // The comparison is case-sensitive, and words that are keywords only in some places, such as
    // "get" and "of", are marked wherever they stand alone.
    static const char *const words[] = {
        "async",   "await",    "break",  "case",      "catch",  "class",   "const",      "continue", "debugger",
        "default", "delete",   "do",     "else",      "export", "extends", "false",      "finally",  "for",
        "from",    "function", "get",    "if",        "import", "in",      "instanceof", "let",      "new",
        "null",    "of",       "return", "set",       "static", "super",   "switch",     "this",     "throw",
        "true",    "try",      "typeof", "undefined", "var",    "void",    "while",      "with",     "yield",
    };
    for (const char *k : words)
        if (w == QLatin1String(k))
            return true;
    return false;
}

// Words after which an expression, and so a regular expression, may start.
bool expressionFollows(QStringView w)
{
    // A word added here must be in isKeyword's list too, because lex asks for both.
    for (const char *k : {"return", "typeof", "instanceof", "in", "of", "new", "delete", "void", "throw", "case", "do",
                          "else", "yield", "await"})
        if (w == QLatin1String(k))
            return true;
    return false;
}

// In `a${b}c` the backtick starts template text and "${" goes back to code at depth 1. The "}"
// finds a count of 0 and resumes the template, and the last backtick ends it.
State lex(QStringView line, int from, State in, QVector<Span> *out, Kind plain)
{
    St st = St::from(in);
    Spans spans(out, HtmlLexer::Lang::JavaScript, plain);
    const int n = int(line.size());
    int i = from;
    while (i < n) {
        const QChar c = line[i];
        if (st.mode == Comment) {
            const int close = int(line.indexOf(QLatin1String("*/"), i));
            const int end = close < 0 ? n : close + 2;
            spans.add(i, end, Kind::CodeComment);
            if (close >= 0)
                st.mode = Code;
            i = end;
            continue;
        }
        if (st.mode == Template) {
            int j = i;
            while (j < n && line[j] != QLatin1Char('`')
                   && !(line[j] == QLatin1Char('$') && j + 1 < n && line[j + 1] == QLatin1Char('{'))) {
                // An escaped backtick or "$" belongs to the text, so both characters are passed.
                if (line[j] == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            // A backslash at the end of the line pushes j one past it.
            j = qMin(j, n);
            spans.add(i, j, Kind::CodeString);
            // The mode stays Template, so the next line goes on inside the text.
            if (j >= n) {
                i = n;
                continue;
            }
            if (line[j] == QLatin1Char('`')) {
                spans.add(j, j + 1, Kind::CodeString);
                st.mode = Code;
                // A finished template is a value, so a "/" after it divides.
                st.regexOk = false;
                i = j + 1;
            } else {
                spans.add(j, j + 2, Kind::Text);
                if (st.depth < kMaxDepth) {
                    // The slot may hold the count of an earlier "${" at this depth, so it starts
                    // again from 0.
                    st.braces[st.depth] = 0;
                    ++st.depth;
                }
                st.mode = Code;
                st.regexOk = true;
                i = j + 2;
            }
            continue;
        }
        if (c.isSpace()) {
            spans.add(i, i + 1, Kind::Text);
            ++i;
            continue;
        }
        // Both comment tests must come before the one for regular expressions, or "//" would be
        // read as an empty expression. Spaces and comments leave regexOk as it was.
        if (c == QLatin1Char('/') && i + 1 < n && line[i + 1] == QLatin1Char('/')) {
            spans.add(i, n, Kind::CodeComment);
            i = n;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && line[i + 1] == QLatin1Char('*')) {
            spans.add(i, i + 2, Kind::CodeComment);
            st.mode = Comment;
            i += 2;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = stringEnd(line, i);
            spans.add(i, end, Kind::CodeString);
            st.regexOk = false;
            i = end;
            continue;
        }
        if (c == QLatin1Char('`')) {
            spans.add(i, i + 1, Kind::CodeString);
            st.mode = Template;
            ++i;
            continue;
        }
        if (c == QLatin1Char('/') && st.regexOk) {
            // A regular expression: up to its closing "/" outside a class, then its flags.
            int j = i + 1;
            // In "/[/]x/g" the slash between the brackets closes nothing; the span ends after the
            // "g".
            bool inClass = false;
            for (; j < n; ++j) {
                if (line[j] == QLatin1Char('\\'))
                    ++j;
                else if (line[j] == QLatin1Char('['))
                    inClass = true;
                else if (line[j] == QLatin1Char(']'))
                    inClass = false;
                else if (line[j] == QLatin1Char('/') && !inClass)
                    break;
            }
            // Steps past the closing "/"; without one, j is already at or beyond the end and is
            // brought back to it.
            j = qMin(j + 1, n);
            while (j < n && line[j].isLetter())
                ++j;
            spans.add(i, j, Kind::CodeString);
            st.regexOk = false;
            i = j;
            continue;
        }
        // A sign belongs to the number only straight after "e" or "E", so "1.5e-3" is one span and
        // "1-3" is not.
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && line[i + 1].isDigit())) {
            int j = i + 1;
            while (j < n
                   && (line[j].isLetterOrNumber() || line[j] == QLatin1Char('.') || line[j] == QLatin1Char('_')
                       || ((line[j] == QLatin1Char('+') || line[j] == QLatin1Char('-'))
                           && (line[j - 1] == QLatin1Char('e') || line[j - 1] == QLatin1Char('E')))))
                ++j;
            spans.add(i, j, Kind::Value);
            st.regexOk = false;
            i = j;
            continue;
        }
        if (isIdentStart(c)) {
            int j = i + 1;
            while (j < n && isIdentChar(line[j]))
                ++j;
            const QStringView word = line.mid(i, j - i);
            // A property name after "." is no keyword.
            const bool member = i > 0 && line[i - 1] == QLatin1Char('.');
            const bool keyword = !member && isKeyword(word);
            spans.add(i, j, keyword ? Kind::CodeKeyword : Kind::Text);
            // After a name a "/" divides, while after "return" it starts an expression. A member
            // such as x.return is no keyword and so counts as a name.
            st.regexOk = keyword && expressionFollows(word);
            i = j;
            continue;
        }
        // Braces are counted only inside "${", where the scan must tell an object's or block's "}"
        // from the one that resumes the template.
        if (c == QLatin1Char('{') && st.depth > 0) {
            ++st.braces[st.depth - 1];
        } else if (c == QLatin1Char('}') && st.depth > 0) {
            if (st.braces[st.depth - 1] == 0) {
                spans.add(i, i + 1, Kind::Text);
                --st.depth;
                st.mode = Template;
                ++i;
                continue;
            }
            --st.braces[st.depth - 1];
        }
        spans.add(i, i + 1, Kind::Text);
        // A closing bracket ends a value, so "(a) / 2" is a division; after "=", "(" or "," a "/"
        // starts a regular expression.
        st.regexOk = !(c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'));
        ++i;
    }
    return st.pack();
}
} // namespace Js

// ---- JSON -------------------------------------------------------------------
namespace Json {
State lex(QStringView line, int from, QVector<Span> *out, Kind plain)
{
    Spans spans(out, HtmlLexer::Lang::Json, plain);
    const int n = int(line.size());
    int i = from;
    while (i < n) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            const int end = stringEnd(line, i);
            // Looks ahead without moving i: a string followed by ":" on the same line is a key,
            // any other is a value. In {"a": "b"} only "a" becomes an Attribute.
            int k = end;
            while (k < n && line[k].isSpace())
                ++k;
            spans.add(i, end, k < n && line[k] == QLatin1Char(':') ? Kind::Attribute : Kind::CodeString);
            i = end;
        } else if (c.isDigit() || c == QLatin1Char('-')) {
            // Takes any run of these characters without checking that it forms a valid number.
            int j = i + 1;
            while (j < n
                   && (line[j].isDigit() || line[j] == QLatin1Char('.') || line[j] == QLatin1Char('e')
                       || line[j] == QLatin1Char('E') || line[j] == QLatin1Char('+') || line[j] == QLatin1Char('-')))
                ++j;
            spans.add(i, j, Kind::Value);
            i = j;
        } else if (c.isLetter()) {
            int j = i + 1;
            while (j < n && line[j].isLetter())
                ++j;
            const QStringView w = line.mid(i, j - i);
            const bool literal =
                w == QLatin1String("true") || w == QLatin1String("false") || w == QLatin1String("null");
            spans.add(i, j, literal ? Kind::CodeKeyword : Kind::Text);
            i = j;
        } else {
            spans.add(i, i + 1, Kind::Text);
            ++i;
        }
    }
    // Strings end with their line at the latest, so there is nothing to carry over.
    return 0;
}
} // namespace Json

} // namespace

namespace CssLexer {
HtmlLexer::State lexLine(QStringView line, HtmlLexer::State in, QVector<HtmlLexer::Span> &out)
{
    return Css::lex(line, 0, in, &out, Kind::Text);
}
// Runs the same scanner without a list, so the state cannot differ from the one lexLine returns.
HtmlLexer::State stateAfter(QStringView line, HtmlLexer::State in)
{
    return Css::lex(line, 0, in, nullptr, Kind::Text);
}
} // namespace CssLexer

namespace JsLexer {
HtmlLexer::State lexLine(QStringView line, HtmlLexer::State in, QVector<HtmlLexer::Span> &out)
{
    return Js::lex(line, 0, in, &out, Kind::Text);
}
HtmlLexer::State stateAfter(QStringView line, HtmlLexer::State in)
{
    return Js::lex(line, 0, in, nullptr, Kind::Text);
}
} // namespace JsLexer

namespace JsonLexer {
HtmlLexer::State lexLine(QStringView line, HtmlLexer::State, QVector<HtmlLexer::Span> &out)
{
    return Json::lex(line, 0, &out, Kind::Text);
}
HtmlLexer::State stateAfter(QStringView, HtmlLexer::State)
{
    // Must stay the value Json::lex returns, as the line is not read here.
    return 0;
}
} // namespace JsonLexer

namespace CodeLexers {
// Scanning starts at from, but span positions still count from the start of the line.
HtmlLexer::State css(QStringView line, int from, HtmlLexer::State in, QVector<HtmlLexer::Span> *out,
                     HtmlLexer::Kind plain)
{
    return Css::lex(line, from, in, out, plain);
}
HtmlLexer::State js(QStringView line, int from, HtmlLexer::State in, QVector<HtmlLexer::Span> *out,
                    HtmlLexer::Kind plain)
{
    return Js::lex(line, from, in, out, plain);
}
void json(QStringView line, int from, QVector<HtmlLexer::Span> *out, HtmlLexer::Kind plain)
{
    Json::lex(line, from, out, plain);
}
// The starting state for declarations without braces round them. Opening a block, rather than only
// setting the mode, lets the scan return to property names after a nested block closes. It packs
// to 1 + 16 + 512 = 529.
HtmlLexer::State cssDeclarations()
{
    Css::St st;
    st.open(true);
    return st.pack();
}
CssPlace cssPlace(HtmlLexer::State state)
{
    const Css::St st = Css::St::from(state);
    // Asked first, because the mode under a comment still tells what surrounds it.
    if (st.comment)
        return CssPlace::Comment;
    switch (st.mode) {
    case Css::Name:
        return CssPlace::Property;
    case Css::Value:
        return CssPlace::Value;
    case Css::Prelude:
        return CssPlace::Prelude;
    default:
        return CssPlace::Selector;
    }
}
} // namespace CodeLexers
