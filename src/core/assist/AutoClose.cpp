/*
 * Inserts end tags as the user types and swallows the keystrokes that would type them a second
 * time. The editor calls beforeTyped first, puts the character in only if that returns false, and
 * then calls afterTyped. Both work on m_pending, a stack with the newest insertion last, so nested
 * tags are retyped from the inside out.
 */
#include "core/assist/AutoClose.h"

#include "core/assist/MarkupContext.h"
#include "core/html5/Html5.h"

bool AutoClose::beforeTyped(QChar c, Surface &s)
{
    while (!m_pending.isEmpty()) {
        Pending &p = m_pending.last();
        const QString rest = p.text.mid(p.absorbed);
        // What was inserted ahead must still stand right after the caret.
        if (p.ahead && !s.after(int(rest.size())).startsWith(rest)) {
            m_pending.removeLast();
            continue;
        }
        if (rest.startsWith(c)) {
            if (p.absorbed == 0)
                p.origin = s.caret();
            ++p.absorbed;
            if (p.ahead)
                s.setCaret(s.caret() + 1);
            if (p.absorbed == p.text.size())
                m_pending.removeLast();
            return true;
        }
        // Not retyping after all: what was absorbed is typed for real.
        const QString taken = p.text.left(p.absorbed);
        // The end tag still stands after the caret, so its entry stays and starts over. With
        // "</b>" ahead, typing "<" steps over its first character; an "i" then does not match "/",
        // so the caret goes back to origin, "<" is typed for real and the "i" follows it.
        if (p.ahead) {
            p.absorbed = 0;
            if (!taken.isEmpty()) {
                s.setCaret(p.origin);
                s.type(taken);
            }
        } else {
            m_pending.removeLast();
            if (!taken.isEmpty())
                s.type(taken);
        }
        return false;
    }
    return false;
}

void AutoClose::afterTyped(QChar c, Surface &s)
{
    if (c == QLatin1Char('>')) {
        // The tag can be long; its start lies within the look-back.
        const QString before = s.before(MarkupContext::kLookBack);
        const auto tag = MarkupContext::startTagEndingAt(before, int(before.size()) - 1);
        if (tag.start < 0 || tag.selfClosed || tag.name.isEmpty() || (m_voidElements && Html5::isVoid(tag.name)))
            return;
        const QString end = QLatin1String("</") + tag.name + QLatin1Char('>');
        s.insertAhead(end);
        m_pending.append(Pending{end, true, 0, s.caret()});
        return;
    }
    if (c == QLatin1Char('/')) {
        const QString before = s.before(100000);
        const int n = int(before.size());
        if (n < 2 || before[n - 2] != QLatin1Char('<') || !MarkupContext::isMarkupAt(before, n - 2))
            return;
        const QString name = MarkupContext::innermostOpen(before, n - 2);
        if (name.isEmpty())
            return;
        const QString rest = name + QLatin1Char('>');
        // Already written out after the caret: nothing to add.
        if (s.after(int(rest.size())) == rest)
            return;
        s.insertAhead(rest);
        // The completed name lies behind the caret, so the entry is not marked ahead and absorbing
        // its characters moves nothing.
        s.setCaret(s.caret() + int(rest.size()));
        m_pending.append(Pending{rest, false, 0, s.caret()});
    }
}
