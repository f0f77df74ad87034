/*
 * Cuts one line of a page into coloured spans and packs all that the following line needs into one
 * int, so lines must be fed in order, each with the state returned for the line before. The run
 * loop unpacks that int and moves an index along the line; each mode's branch or helper takes some
 * characters, changes the mode where a construct begins or ends, and returns the next index.
 * Stretches of CSS, JavaScript and JSON go to the CodeLexers functions, which write into the same
 * span list, while PHP is read here. The entry points at the end differ only in whether spans are
 * collected and whether PHP blocks are recognised.
 */
#include "core/syntax/HtmlLexer.h"

#include "core/syntax/CodeLexers.h"
#include "core/syntax/HtmlNames.h"

#include <QString>

namespace HtmlLexer {
namespace {

// State layout: bits 0-3 the mode, bits 4-6 the raw-text element a tag opens
// or the text is inside, bits 7-8 in a tag which attribute's value comes
// next, from bit 9 the state of the CSS or JavaScript being read (raw text
// or a style attribute's value).
enum Mode { InText, InTag, AfterEquals, InDoubleQuoted, InSingleQuoted, InComment, InDeclaration, InRawText, InPhp };
// Inside a PHP block: plain code, a /* */ comment, a string going on over lines.
enum PhpMode { PhpCode = 0, PhpComment = 1, PhpDouble = 2, PhpSingle = 3 };
// These values are stored in three bits of the state, so at most eight fit. A script starts as
// ScriptRaw, and its type attribute may change that before the tag ends.
enum Raw { NoRaw = 0, ScriptRaw = 1, StyleRaw = 2, JsonRaw = 3, OtherScriptRaw = 4 };
// Remembers the last attribute name seen, because the name, the "=" and the value may stand on
// different lines.
enum Attr { OtherAttr = 0, TypeAttr = 1, StyleAttr = 2 };

// Four bits hold the modes, whose highest value is InPhp with 8. A mode above 15 would spill into
// the raw-text bits.
constexpr int kModeMask = 0xf;
constexpr int kRawShift = 4;
constexpr int kAttrShift = 7;
constexpr int kCodeShift = 9;

// Packs the four parts without masking them, so each must fit its own field. Inside a style
// element with code 0 the result is 7 | (2 << 4) = 39; inside a double-quoted style value it is 3
// | (2 << 7) = 259, plus the CSS state shifted up by 9.
State makeState(int mode, int raw, int attr, State code)
{
    return mode | (raw << kRawShift) | (attr << kAttrShift) | (code << kCodeShift);
}

// True for each kind a script element can have, so that a type attribute is still looked at after
// an earlier one has changed the kind.
bool isScript(int raw)
{
    return raw == ScriptRaw || raw == JsonRaw || raw == OtherScriptRaw;
}

// PHP keywords are case-insensitive, so "ECHO" matches too. The whole word must match: "format" is
// not taken for "for".
bool isPhpKeyword(QStringView w)
{
    static const char *const words[] = {
        "abstract",     "and",       "array",     "as",         "break",     "callable",   "case",      "catch",
        "class",        "clone",     "const",     "continue",   "declare",   "default",    "do",        "echo",
        "else",         "elseif",    "empty",     "enddeclare", "endfor",    "endforeach", "endif",     "endswitch",
        "endwhile",     "enum",      "extends",   "false",      "final",     "finally",    "fn",        "for",
        "foreach",      "function",  "global",    "goto",       "if",        "implements", "include",   "include_once",
        "instanceof",   "insteadof", "interface", "isset",      "list",      "match",      "namespace", "new",
        "null",         "or",        "print",     "private",    "protected", "public",     "readonly",  "require",
        "require_once", "return",    "static",    "switch",     "throw",     "trait",      "true",      "try",
        "unset",        "use",       "var",       "while",      "xor",       "yield",
    };
    for (const char *k : words)
        if (w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// What a <script type> holds.
int scriptKind(QStringView type)
{
    // A missing value, blanks only, or "module" all mean JavaScript, as in HTML.
    type = type.trimmed();
    if (type.isEmpty() || type.compare(QLatin1String("module"), Qt::CaseInsensitive) == 0)
        return ScriptRaw;
    for (const char *t : {"text/javascript", "application/javascript", "text/ecmascript", "application/ecmascript",
                          "application/x-javascript", "text/x-javascript", "text/jscript", "text/livescript"})
        if (type.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return ScriptRaw;
    for (const char *t : {"application/ld+json", "importmap", "application/json", "speculationrules"})
        if (type.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return JsonRaw;
    // Any other type, such as "text/template", is not read as a language; lexCode gives its text
    // one plain kind.
    return OtherScriptRaw;
}

// QChar::isLetter would also accept letters such as "é", which cannot begin an HTML tag name.
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool startsWithAt(QStringView s, int at, QLatin1String what)
{
    return s.mid(at).startsWith(what, Qt::CaseInsensitive);
}

// Length of a character reference at s[at] ("&..."), or 0 when there is none.
int referenceLength(QStringView s, int at)
{
    // Starts after the "&". For "&amp;" the name loop stops at index 4, on the semicolon, and the
    // result is 5.
    int i = at + 1;
    const int n = int(s.size());
    if (i < n && s[i] == QLatin1Char('#')) {
        ++i;
        const bool hex = i < n && (s[i] == QLatin1Char('x') || s[i] == QLatin1Char('X'));
        if (hex)
            ++i;
        const int digitsFrom = i;
        while (i < n && (hex ? isxdigit(s[i].unicode()) && s[i].unicode() < 128 : s[i].isDigit()))
            ++i;
        if (i == digitsFrom)
            return 0;
        // The semicolon is optional after a number, so "&#160" gives 5 and "&#160;" gives 6. A
        // name needs its semicolon, so that the "&b" in "a&b=1" stays text.
        if (i < n && s[i] == QLatin1Char(';'))
            ++i;
        return i - at;
    }
    const int nameFrom = i;
    while (i < n && (isAsciiLetter(s[i]) || s[i].isDigit()))
        ++i;
    if (i == nameFrom || i >= n || s[i] != QLatin1Char(';'))
        return 0;
    return i + 1 - at;
}

class LineLexer
{
public:
    // A null out means only the end state is wanted. The line is a view, so its characters must
    // stay alive while the lexer runs.
    LineLexer(QStringView line, QVector<Span> *out, bool php = false) : m_line(line), m_out(out), m_php(php) {}

    // Every span made by this class goes through here. Callers may pass empty ranges, which are
    // dropped, and may add text character by character, since touching spans of the same kind and
    // language are joined.
    void add(int start, int length, Kind kind, Lang lang = Lang::Markup)
    {
        if (!m_out || length <= 0)
            return;
        // The language has to match as well as the kind: a PHP declaration next to a markup one
        // stays a span of its own.
        if (!m_out->isEmpty() && m_out->last().kind == kind && m_out->last().lang == lang
            && m_out->last().start + m_out->last().length == start) {
            m_out->last().length += length;
            return;
        }
        m_out->append(Span{start, length, kind, lang});
    }

    State run(State in)
    {
        // Undoes makeState. The code part has no mask because it takes all the bits from 9 up, and
        // its meaning depends on the mode: a CSS or JavaScript state, or a PhpMode.
        int mode = in & kModeMask;
        int raw = (in >> kRawShift) & 7;
        int attr = (in >> kAttrShift) & 3;
        State code = in >> kCodeShift;
        const int n = int(m_line.size());
        int i = 0;
        // Each turn must either move i forward or change the mode, or the loop would not end. An
        // empty line skips the loop, so an open comment, tag or string carries on across it.
        while (i < n) {
            switch (mode) {
            case InText: {
                const QChar c = m_line[i];
                if (c == QLatin1Char('&')) {
                    // An "&" that starts no reference is taken as one character of text, and add
                    // joins it to the text around it.
                    const int len = referenceLength(m_line, i);
                    add(i, len ? len : 1, len ? Kind::Reference : Kind::Text);
                    i += len ? len : 1;
                } else if (c == QLatin1Char('<') && phpOpensAt(i)) {
                    // Has to be tried before openMarkup, which would take "<?" as the start of a
                    // declaration.
                    i = openPhp(i, mode, code);
                } else if (c == QLatin1Char('<')) {
                    i = openMarkup(i, mode, raw);
                    // A new tag must not inherit an attribute name left from the one before.
                    attr = OtherAttr;
                } else {
                    int j = i + 1;
                    while (j < n && m_line[j] != QLatin1Char('<') && m_line[j] != QLatin1Char('&'))
                        ++j;
                    add(i, j - i, Kind::Text);
                    i = j;
                }
                break;
            }
            case InTag:
            case AfterEquals:
                i = insideTag(i, mode, raw, attr, code);
                break;
            case InDoubleQuoted:
            case InSingleQuoted: {
                const QChar quote = QLatin1Char(mode == InDoubleQuoted ? '"' : '\'');
                const int close = int(m_line.indexOf(quote, i));
                const int end = close < 0 ? n : close;
                if (attr == StyleAttr) {
                    // The view is cut before the closing quote so that the CSS lexer can't read
                    // past it, but it still begins at the line's start, which keeps span positions
                    // right. The returned state carries a value that goes on over several lines.
                    code = CodeLexers::css(m_line.first(end), i, code, m_out, Kind::Value);
                } else {
                    add(i, end - i, Kind::Value);
                }
                // Without a closing quote the mode, attribute and code all stay as they are, and
                // the next line goes on inside the value.
                if (close >= 0) {
                    add(close, 1, Kind::Value);
                    mode = InTag;
                    attr = OtherAttr;
                    code = 0;
                    i = close + 1;
                } else {
                    i = n;
                }
                break;
            }
            case InComment: {
                const int close = int(m_line.indexOf(QLatin1String("-->"), i));
                const int end = close < 0 ? n : close + 3;
                add(i, end - i, Kind::Comment);
                if (close >= 0)
                    mode = InText;
                i = end;
                break;
            }
            case InDeclaration: {
                const int close = int(m_line.indexOf(QLatin1Char('>'), i));
                const int end = close < 0 ? n : close + 1;
                add(i, end - i, Kind::Declaration);
                if (close >= 0)
                    mode = InText;
                i = end;
                break;
            }
            case InRawText: {
                // The element ends at its closing tag whatever the code around it says.
                const QLatin1String closer(raw == StyleRaw ? "</style" : "</script");
                // The closing tag itself is not consumed: the mode turns to InText with i on the
                // "<", and the next turn reads it through openMarkup. When the line starts with
                // it, the code range is simply empty.
                const int close = int(m_line.indexOf(closer, i, Qt::CaseInsensitive));
                const int end = close < 0 ? n : close;
                // Only a block that opens before the closing tag counts. Once it is open, InPhp
                // reads on, so a "</script" inside a PHP string does not end the element.
                const int php = m_php ? int(m_line.first(end).indexOf(QLatin1String("<?"), i)) : -1;
                if (php >= 0 && phpOpensAt(php)) {
                    // The code's own state starts afresh after the block.
                    lexCode(i, php, raw, code);
                    i = openPhp(php, mode, code);
                    break;
                }
                code = lexCode(i, end, raw, code);
                if (close >= 0) {
                    mode = InText;
                    raw = NoRaw;
                    code = 0;
                }
                i = end;
                break;
            }
            case InPhp:
                i = lexPhp(i, mode, raw, code);
                break;
            default:
                // A state from elsewhere: read on as text.
                mode = InText;
                raw = NoRaw;
                attr = OtherAttr;
                code = 0;
                break;
            }
        }
        return makeState(mode, raw, attr, code);
    }

private:
    bool phpOpensAt(int i) const
    {
        if (!m_php || !m_line.mid(i).startsWith(QLatin1String("<?")))
            return false;
        // "<?xml" is left to openMarkup, which colours it as a declaration. A bare "<?" does open
        // a block.
        return !m_line.mid(i + 2).startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
    }

    int openPhp(int i, int &mode, State &code)
    {
        // Covers "<?" alone, "<?php" with 5 characters and "<?=" with 3.
        int len = 2;
        if (m_line.mid(i + 2).startsWith(QLatin1String("php"), Qt::CaseInsensitive))
            len = 5;
        else if (m_line.mid(i + 2).startsWith(QLatin1Char('=')))
            len = 3;
        add(i, len, Kind::Declaration, Lang::Php);
        mode = InPhp;
        // The PHP mode takes over the bits that held the CSS or JavaScript state. The raw element
        // keeps its own bits, which is how lexPhp finds its way back.
        code = PhpCode;
        return i + len;
    }

    // Reads PHP from i up to the end of its block or of the line.
    int lexPhp(int i, int &mode, int raw, State &code)
    {
        const int n = int(m_line.size());
        while (i < n) {
            if (code == PhpComment) {
                const int close = int(m_line.indexOf(QLatin1String("*/"), i));
                const int end = close < 0 ? n : close + 2;
                add(i, end - i, Kind::CodeComment, Lang::Php);
                if (close >= 0)
                    code = PhpCode;
                i = end;
                continue;
            }
            if (code == PhpDouble || code == PhpSingle) {
                const QChar quote = QLatin1Char(code == PhpDouble ? '"' : '\'');
                int j = i;
                // A backslash skips the character after it, so an escaped quote does not close the
                // string. With a backslash last on the line j ends at n + 1, which is why the end
                // is limited to n and the string counts as still open.
                while (j < n && m_line[j] != quote)
                    j += m_line[j] == QLatin1Char('\\') ? 2 : 1;
                const int end = qMin(n, j + 1);
                add(i, end - i, Kind::CodeString, Lang::Php);
                if (j < n)
                    code = PhpCode;
                i = end;
                continue;
            }
            const QChar c = m_line[i];
            if (c == QLatin1Char('?') && i + 1 < n && m_line[i + 1] == QLatin1Char('>')) {
                add(i, 2, Kind::Declaration, Lang::Php);
                // Back to the script or style the block stood in, or to plain text when there was
                // none.
                mode = raw != NoRaw ? InRawText : InText;
                code = 0;
                return i + 2;
            }
            if ((c == QLatin1Char('/') && i + 1 < n && m_line[i + 1] == QLatin1Char('/')) || c == QLatin1Char('#')) {
                // A line comment ends at the line's end or at "?>".
                const int close = int(m_line.indexOf(QLatin1String("?>"), i));
                // Stops before the "?>" so that the next turn closes the block. No state is set,
                // so the comment cannot reach the next line.
                const int end = close < 0 ? n : close;
                add(i, end - i, Kind::CodeComment, Lang::Php);
                i = end;
                continue;
            }
            if (c == QLatin1Char('/') && i + 1 < n && m_line[i + 1] == QLatin1Char('*')) {
                add(i, 2, Kind::CodeComment, Lang::Php);
                code = PhpComment;
                i += 2;
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // Only the quote is taken here; the string branch above reads the rest on the next
                // turn. For an empty string that branch finds the closing quote at once.
                add(i, 1, Kind::CodeString, Lang::Php);
                code = c == QLatin1Char('"') ? PhpDouble : PhpSingle;
                ++i;
                continue;
            }
            if (c == QLatin1Char('$') && i + 1 < n && (m_line[i + 1].isLetter() || m_line[i + 1] == QLatin1Char('_'))) {
                int j = i + 1;
                while (j < n && (m_line[j].isLetterOrNumber() || m_line[j] == QLatin1Char('_')))
                    ++j;
                add(i, j - i, Kind::Attribute, Lang::Php);
                i = j;
                continue;
            }
            if (c.isLetter() || c == QLatin1Char('_')) {
                int j = i + 1;
                while (j < n && (m_line[j].isLetterOrNumber() || m_line[j] == QLatin1Char('_')))
                    ++j;
                // After "->" a word is a member name, so "list" in "$x->list" is not coloured as a
                // keyword.
                const bool member = i >= 2 && m_line[i - 1] == QLatin1Char('>') && m_line[i - 2] == QLatin1Char('-');
                add(i, j - i, !member && isPhpKeyword(m_line.mid(i, j - i)) ? Kind::CodeKeyword : Kind::Script,
                    Lang::Php);
                i = j;
                continue;
            }
            if (c.isDigit()) {
                // Letters and dots are taken along, which keeps "0x1F", "1.5" and "10_000" up to
                // its underscore in one piece.
                int j = i + 1;
                while (j < n && (m_line[j].isLetterOrNumber() || m_line[j] == QLatin1Char('.')))
                    ++j;
                add(i, j - i, Kind::Value, Lang::Php);
                i = j;
                continue;
            }
            add(i, 1, Kind::Script, Lang::Php);
            ++i;
        }
        return i;
    }

    // At a "<" in text: starts a tag, comment or declaration, or is just text.
    int openMarkup(int i, int &mode, int &raw)
    {
        const int n = int(m_line.size());
        // Must come before the test for "<!", which a comment also begins with.
        if (startsWithAt(m_line, i, QLatin1String("<!--"))) {
            mode = InComment;
            add(i, 4, Kind::Comment);
            return i + 4;
        }
        if (i + 1 < n && (m_line[i + 1] == QLatin1Char('!') || m_line[i + 1] == QLatin1Char('?'))) {
            mode = InDeclaration;
            add(i, 2, Kind::Declaration);
            return i + 2;
        }
        const bool closing = i + 1 < n && m_line[i + 1] == QLatin1Char('/');
        const int nameFrom = i + (closing ? 2 : 1);
        // The "<" in "a < b", or one that ends the line, starts no tag. The mode stays InText and
        // reading goes on with the next character.
        if (nameFrom >= n || !isAsciiLetter(m_line[nameFrom])) {
            add(i, 1, Kind::Text);
            return i + 1;
        }
        int j = nameFrom;
        while (j < n && HtmlNames::isNameChar(m_line[j]))
            ++j;
        const QStringView name = m_line.mid(nameFrom, j - nameFrom);
        // Set only by an opening tag, so the ">" of "</script>" leads back to text and not into
        // raw text again.
        raw = NoRaw;
        if (!closing && name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0)
            raw = ScriptRaw;
        else if (!closing && name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            raw = StyleRaw;
        add(i, j - i, Kind::Tag);
        mode = InTag;
        return j;
    }

    // Takes one piece of a tag, for either InTag or AfterEquals, and returns an index beyond i.
    // The order of the tests matters: the tag's end comes before values, and values come before
    // "=", so in "a==b" the second "=" belongs to the value.
    int insideTag(int i, int &mode, int &raw, int &attr, State &code)
    {
        const int n = int(m_line.size());
        const QChar c = m_line[i];
        // Leaves the mode and the remembered attribute alone, so "style = 'x'" works, with line
        // breaks around the "=" too.
        if (c.isSpace()) {
            int j = i + 1;
            while (j < n && m_line[j].isSpace())
                ++j;
            add(i, j - i, Kind::Tag);
            return j;
        }
        if (c == QLatin1Char('>') || (c == QLatin1Char('/') && i + 1 < n && m_line[i + 1] == QLatin1Char('>'))) {
            const int len = c == QLatin1Char('>') ? 1 : 2;
            add(i, len, Kind::Tag);
            // A plain ">" after an opening script or style tag enters its raw text, with raw kept
            // to choose the language and the closing tag.
            mode = (raw != NoRaw && len == 1) ? InRawText : InText;
            if (mode == InText)
                raw = NoRaw;
            attr = OtherAttr;
            code = 0;
            return i + len;
        }
        if (mode == AfterEquals) {
            mode = InTag;
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                mode = c == QLatin1Char('"') ? InDoubleQuoted : InSingleQuoted;
                add(i, 1, Kind::Value);
                if (attr == TypeAttr) {
                    // A type is read where it stands on one line.
                    const int close = int(m_line.indexOf(c, i + 1));
                    // Looks ahead only to choose the raw kind. The value is coloured afterwards by
                    // the quoted mode, since just the opening quote is consumed here.
                    if (close >= 0)
                        raw = scriptKind(m_line.mid(i + 1, close - i - 1));
                    attr = OtherAttr;
                } else if (attr == StyleAttr) {
                    code = CodeLexers::cssDeclarations();
                }
                return i + 1;
            }
            int j = i;
            // A "/" does not end an unquoted value, so "a/b/" is read whole.
            while (j < n && !m_line[j].isSpace() && m_line[j] != QLatin1Char('>'))
                ++j;
            if (attr == StyleAttr) {
                // The returned state is dropped because an unquoted value cannot go on past this
                // line.
                CodeLexers::css(m_line.first(j), i, CodeLexers::cssDeclarations(), m_out, Kind::Value);
            } else {
                add(i, j - i, Kind::Value);
                if (attr == TypeAttr)
                    raw = scriptKind(m_line.mid(i, j - i));
            }
            attr = OtherAttr;
            return j;
        }
        if (c == QLatin1Char('=')) {
            add(i, 1, Kind::Attribute);
            mode = AfterEquals;
            return i + 1;
        }
        // Taking the first character without a test ensures progress on a stray quote or a lone
        // "/". In "checked/>" the name stops before the "/".
        int j = i + 1;
        while (j < n && !m_line[j].isSpace() && m_line[j] != QLatin1Char('=') && m_line[j] != QLatin1Char('>')
               && !(m_line[j] == QLatin1Char('/') && j + 1 < n && m_line[j + 1] == QLatin1Char('>')))
            ++j;
        add(i, j - i, Kind::Attribute);
        const QStringView name = m_line.mid(i, j - i);
        // Each name replaces the last, so in "<p style class='x'>" the value belongs to class and
        // is not read as CSS.
        attr = OtherAttr;
        if (name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            attr = StyleAttr;
        else if (isScript(raw) && name.compare(QLatin1String("type"), Qt::CaseInsensitive) == 0)
            attr = TypeAttr;
        return j;
    }

    // Colours [from, to) as the code of the raw-text element; returns the
    // state its language goes on in.
    State lexCode(int from, int to, int raw, State code)
    {
        const QStringView part = m_line.first(to);
        switch (raw) {
        case StyleRaw:
            return CodeLexers::css(part, from, code, m_out, Kind::Style);
        case ScriptRaw:
            return CodeLexers::js(part, from, code, m_out, Kind::Script);
        case JsonRaw:
            CodeLexers::json(part, from, m_out, Kind::Script);
            // The JSON lexer returns no state, so each line of JSON starts afresh.
            return 0;
        default:
            add(from, to - from, Kind::Script);
            return 0;
        }
    }

    QStringView m_line;
    QVector<Span> *m_out;
    bool m_php;
};

} // namespace

State lexLine(QStringView line, State in, QVector<Span> &out)
{
    return LineLexer(line, &out).run(in);
}

// Runs the same loop as lexLine with nowhere to put spans, so both give the same state for the
// same line.
State stateAfter(QStringView line, State in)
{
    return LineLexer(line, nullptr).run(in);
}

State lexPhpLine(QStringView line, State in, QVector<Span> &out)
{
    return LineLexer(line, &out, true).run(in);
}

State stateAfterPhp(QStringView line, State in)
{
    return LineLexer(line, nullptr, true).run(in);
}

// The number means something only together with langOf: for Lang::Php it is a PhpMode, for CSS or
// JavaScript the state of that lexer.
State codeStateOf(State state)
{
    return state >> kCodeShift;
}

Lang langOf(State state)
{
    // For 39 the mode is 7 and raw is 2, which gives Css. A state still inside the "<style" tag
    // also has raw 2, but its mode is InTag, so it counts as Markup.
    const int mode = state & kModeMask;
    const int raw = (state >> kRawShift) & 7;
    const int attr = (state >> kAttrShift) & 3;
    if (mode == InPhp)
        return Lang::Php;
    if (mode == InRawText)
        return raw == StyleRaw    ? Lang::Css
               : raw == ScriptRaw ? Lang::JavaScript
               : raw == JsonRaw   ? Lang::Json
                                  : Lang::Markup;
    if ((mode == InDoubleQuoted || mode == InSingleQuoted) && attr == StyleAttr)
        return Lang::Css;
    return Lang::Markup;
}

} // namespace HtmlLexer
