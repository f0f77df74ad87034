/*
 * Turns requests relative to the caret into absolute editor ranges, asking the editor for the
 * caret position afresh on each call.
 */
#include "gui/assist/TypingSurface.h"

#include "gui/editor/HtmlEditor.h"

#include <QKeyEvent>

int TypingSurface::caret() const
{
    return m_e->caretPosition();
}

void TypingSurface::setCaret(int at)
{
    m_e->setCaretPosition(at);
}

QString TypingSurface::before(int n) const
{
    const int c = m_e->caretPosition();
    return m_e->textRange(c - n, c);
}

QString TypingSurface::after(int n) const
{
    const int c = m_e->caretPosition();
    return m_e->textRange(c, c + n);
}

void TypingSurface::insertAhead(const QString &text)
{
    const int c = m_e->caretPosition();
    m_e->replaceRange(c, c, text, c);
}

void TypingSurface::type(const QString &text)
{
    const int c = m_e->caretPosition();
    m_e->replaceRange(c, c, text);
}

QChar TypingSurface::typedChar(const QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QChar();
    // Keys with no text, with control text such as the "\r" of Return, or with more than one
    // UTF-16 unit give a null QChar.
    const QString t = e->text();
    return t.size() == 1 && t[0].isPrint() ? t[0] : QChar();
}
