#include "core/syntax/HtmlLexer.h"

#include "core/syntax/HtmlNames.h"

#include <QString>

namespace HtmlLexer {
namespace {

// State layout: bits 0-3 the mode, bits 4-5 the raw-text element a tag opens or
// the text is inside (1 script, 2 style), bit 6 inside a /* */ comment of it.
enum Mode { InText, InTag, AfterEquals, InDoubleQuoted, InSingleQuoted, InComment, InDeclaration, InRawText };
enum Raw { NoRaw = 0, ScriptRaw = 1, StyleRaw = 2 };

constexpr int kModeMask = 0xf;
constexpr int kRawShift = 4;
constexpr int kCodeComment = 0x40;

State makeState(int mode, int raw, bool codeComment = false)
{
    return mode | (raw << kRawShift) | (codeComment ? kCodeComment : 0);
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool startsWithAt(QStringView s, int at, QLatin1String what)
{
    return s.mid(at).startsWith(what, Qt::CaseInsensitive);
}

const QLatin1String kKeywords[] = {
    QLatin1String("async"),   QLatin1String("await"),      QLatin1String("break"),  QLatin1String("case"),
    QLatin1String("catch"),   QLatin1String("class"),      QLatin1String("const"),  QLatin1String("continue"),
    QLatin1String("default"), QLatin1String("delete"),     QLatin1String("do"),     QLatin1String("else"),
    QLatin1String("export"),  QLatin1String("extends"),    QLatin1String("false"),  QLatin1String("finally"),
    QLatin1String("for"),     QLatin1String("function"),   QLatin1String("if"),     QLatin1String("import"),
    QLatin1String("in"),      QLatin1String("instanceof"), QLatin1String("let"),    QLatin1String("new"),
    QLatin1String("null"),    QLatin1String("of"),         QLatin1String("return"), QLatin1String("switch"),
    QLatin1String("this"),    QLatin1String("throw"),      QLatin1String("true"),   QLatin1String("try"),
    QLatin1String("typeof"),  QLatin1String("undefined"),  QLatin1String("var"),    QLatin1String("void"),
    QLatin1String("while"),   QLatin1String("yield"),
};

bool isKeyword(QStringView word)
{
    for (const QLatin1String &k : kKeywords)
        if (word == k)
            return true;
    return false;
}

// Length of a character reference at s[at] ("&..."), or 0 when there is none.
int referenceLength(QStringView s, int at)
{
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
    LineLexer(QStringView line, QVector<Span> *out) : m_line(line), m_out(out) {}

    void add(int start, int length, Kind kind)
    {
        if (!m_out || length <= 0)
            return;
        if (!m_out->isEmpty() && m_out->last().kind == kind && m_out->last().start + m_out->last().length == start) {
            m_out->last().length += length;
            return;
        }
        m_out->append(Span{start, length, kind});
    }

    State run(State in)
    {
        int mode = in & kModeMask;
        int raw = (in >> kRawShift) & 3;
        bool codeComment = (in & kCodeComment) != 0;
        const int n = int(m_line.size());
        int i = 0;
        while (i < n) {
            switch (mode) {
            case InText: {
                const QChar c = m_line[i];
                if (c == QLatin1Char('&')) {
                    const int len = referenceLength(m_line, i);
                    add(i, len ? len : 1, len ? Kind::Reference : Kind::Text);
                    i += len ? len : 1;
                } else if (c == QLatin1Char('<')) {
                    i = openMarkup(i, mode, raw);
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
                i = insideTag(i, mode, raw);
                break;
            case InDoubleQuoted:
            case InSingleQuoted: {
                const QChar quote = QLatin1Char(mode == InDoubleQuoted ? '"' : '\'');
                const int close = int(m_line.indexOf(quote, i));
                const int end = close < 0 ? n : close + 1;
                add(i, end - i, Kind::Value);
                if (close >= 0)
                    mode = InTag;
                i = end;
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
                const int close = int(m_line.indexOf(closer, i, Qt::CaseInsensitive));
                const int end = close < 0 ? n : close;
                codeComment = lexCode(i, end, raw, codeComment);
                if (close >= 0) {
                    mode = InText;
                    raw = NoRaw;
                    codeComment = false;
                }
                i = end;
                break;
            }
            default:
                // A state from elsewhere: read on as text.
                mode = InText;
                break;
            }
        }
        return makeState(mode, raw, mode == InRawText && codeComment);
    }

private:
    // At a "<" in text: starts a tag, comment or declaration, or is just text.
    int openMarkup(int i, int &mode, int &raw)
    {
        const int n = int(m_line.size());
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
        if (nameFrom >= n || !isAsciiLetter(m_line[nameFrom])) {
            add(i, 1, Kind::Text);
            return i + 1;
        }
        int j = nameFrom;
        while (j < n && HtmlNames::isNameChar(m_line[j]))
            ++j;
        const QStringView name = m_line.mid(nameFrom, j - nameFrom);
        raw = NoRaw;
        if (!closing && name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0)
            raw = ScriptRaw;
        else if (!closing && name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            raw = StyleRaw;
        add(i, j - i, Kind::Tag);
        mode = InTag;
        return j;
    }

    int insideTag(int i, int &mode, int &raw)
    {
        const int n = int(m_line.size());
        const QChar c = m_line[i];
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
            mode = (raw != NoRaw && len == 1) ? InRawText : InText;
            if (mode == InText)
                raw = NoRaw;
            return i + len;
        }
        if (mode == AfterEquals) {
            mode = InTag;
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                mode = c == QLatin1Char('"') ? InDoubleQuoted : InSingleQuoted;
                add(i, 1, Kind::Value);
                return i + 1;
            }
            int j = i;
            while (j < n && !m_line[j].isSpace() && m_line[j] != QLatin1Char('>'))
                ++j;
            add(i, j - i, Kind::Value);
            return j;
        }
        if (c == QLatin1Char('=')) {
            add(i, 1, Kind::Attribute);
            mode = AfterEquals;
            return i + 1;
        }
        int j = i + 1;
        while (j < n && !m_line[j].isSpace() && m_line[j] != QLatin1Char('=') && m_line[j] != QLatin1Char('>')
               && !(m_line[j] == QLatin1Char('/') && j + 1 < n && m_line[j + 1] == QLatin1Char('>')))
            ++j;
        add(i, j - i, Kind::Attribute);
        return j;
    }

    // Colours [from, to) as script or style code; returns whether a /* */
    // comment is still open at the end.
    bool lexCode(int from, int to, int raw, bool inComment)
    {
        const Kind base = raw == StyleRaw ? Kind::Style : Kind::Script;
        int i = from;
        while (i < to) {
            if (inComment) {
                const int close = int(m_line.mid(0, to).indexOf(QLatin1String("*/"), i));
                const int end = close < 0 ? to : close + 2;
                add(i, end - i, Kind::CodeComment);
                inComment = close < 0;
                i = end;
                continue;
            }
            const QChar c = m_line[i];
            const QChar next = i + 1 < to ? m_line[i + 1] : QChar();
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                inComment = true;
                add(i, 2, Kind::CodeComment);
                i += 2;
            } else if (base == Kind::Script && c == QLatin1Char('/') && next == QLatin1Char('/')) {
                add(i, to - i, Kind::CodeComment);
                i = to;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')
                       || (base == Kind::Script && c == QLatin1Char('`'))) {
                int j = i + 1;
                while (j < to && m_line[j] != c)
                    j += m_line[j] == QLatin1Char('\\') ? 2 : 1;
                j = qMin(to, j + 1);
                add(i, j - i, Kind::CodeString);
                i = j;
            } else if (base == Kind::Script && (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$'))) {
                int j = i + 1;
                while (
                    j < to
                    && (m_line[j].isLetterOrNumber() || m_line[j] == QLatin1Char('_') || m_line[j] == QLatin1Char('$')))
                    ++j;
                add(i, j - i, isKeyword(m_line.mid(i, j - i)) ? Kind::CodeKeyword : base);
                i = j;
            } else {
                add(i, 1, base);
                ++i;
            }
        }
        return inComment;
    }

    QStringView m_line;
    QVector<Span> *m_out;
};

} // namespace

State lexLine(QStringView line, State in, QVector<Span> &out)
{
    return LineLexer(line, &out).run(in);
}

State stateAfter(QStringView line, State in)
{
    return LineLexer(line, nullptr).run(in);
}

} // namespace HtmlLexer
