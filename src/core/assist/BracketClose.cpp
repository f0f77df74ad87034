/*
 * Puts the partner of a typed bracket or quote after the caret and steps over it when the user
 * types it. For each character beforeTyped runs first and may absorb it; otherwise afterTyped runs
 * once the character is in the text. Both share m_pending, a stack of the partners still expected
 * right of the caret.
 */
#include "core/assist/BracketClose.h"

#include "core/assist/MarkupContext.h"

namespace {

QChar partnerOf(QChar c)
{
    switch (c.unicode()) {
    case '(':
        return QLatin1Char(')');
    case '[':
        return QLatin1Char(']');
    case '{':
        return QLatin1Char('}');
    case '"':
    case '\'':
    case '`':
        return c;
    default:
        return QChar();
    }
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

bool BracketClose::inCode(FileType::Type type, QStringView textBefore)
{
    using T = FileType::Type;
    const int at = int(textBefore.size());
    switch (type) {
    case T::Css:
    case T::JavaScript:
    case T::Json:
        return true;
    case T::Php:
        return MarkupContext::inPhpBlock(textBefore, at) || !MarkupContext::codeElementAt(textBefore, at).isEmpty();
    case T::Html:
        return !MarkupContext::codeElementAt(textBefore, at).isEmpty();
    case T::Xml:
    case T::PlainText:
        break;
    }
    return false;
}

bool BracketClose::opens(QChar c)
{
    return !partnerOf(c).isNull();
}

bool BracketClose::beforeTyped(QChar c, AutoClose::Surface &s)
{
    if (m_pending.isEmpty())
        return false;
    // The partner must still stand right after the caret; otherwise the user went elsewhere.
    if (s.after(1) != QString(m_pending.back())) {
        // The outer partners go too, so a closing character typed later is inserted as ordinary
        // text.
        m_pending.clear();
        return false;
    }
    if (c != m_pending.back())
        return false;
    // After "([" the stack is ")]"; typing "]" moves the caret past it and leaves ")" waiting.
    m_pending.chop(1);
    s.setCaret(s.caret() + 1);
    return true;
}

void BracketClose::afterTyped(QChar c, AutoClose::Surface &s)
{
    const QChar partner = partnerOf(c);
    if (partner.isNull())
        return;
    const QString next = s.after(1);
    // Before a word the user is wrapping it by hand.
    if (!next.isEmpty() && isWordChar(next[0]))
        return;
    if (partner == c) {
        // A quote after a letter is an apostrophe, after a backslash an escape.
        const QString prev = s.before(2);
        // The typed quote is already in the text, so prev[0] is the character before it: "n'" in
        // "don't" gives "n". With fewer than two characters there is none, and the quote is
        // paired.
        const QChar before = prev.size() == 2 ? prev[0] : QChar();
        if (!before.isNull() && (isWordChar(before) || before == QLatin1Char('\\')))
            return;
    }
    s.insertAhead(QString(partner));
    m_pending.append(partner);
}
