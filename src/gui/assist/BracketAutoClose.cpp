/*
 * Follows each key from both sides: keyPress() runs before the editor takes the key and may absorb
 * it, and keyHandled() runs afterwards and passes on an opening character that stands in code.
 * Both edit through a TypingSurface with m_editing set, so that caret moves made by these edits do
 * not reset the state in m_close that the next key needs.
 */
#include "gui/assist/BracketAutoClose.h"

#include "core/assist/MarkupContext.h"
#include "gui/assist/TypingSurface.h"
#include "gui/editor/HtmlEditor.h"

#include <QKeyEvent>

BracketAutoClose::BracketAutoClose(HtmlEditor *editor) : EditorExtension(editor)
{
    // A click, the arrows or a command end the typing over.
    connect(editor, &HtmlEditor::caretMoved, this, [this] {
        if (!this->editor()->handlingKey() && !m_editing)
            m_close.reset();
    });
}

bool BracketAutoClose::fitsType(FileType::Type type) const
{
    return type != FileType::Type::PlainText && type != FileType::Type::Xml;
}

bool BracketAutoClose::keyPress(QKeyEvent *event)
{
    const QChar c = TypingSurface::typedChar(event);
    if (c.isNull()) {
        // Shift comes as a key press of its own ahead of a shifted character such as ")", so it
        // must not end the pending state.
        if (event->key() != Qt::Key_Shift)
            m_close.reset();
        return false;
    }
    if (m_close.idle())
        return false;
    TypingSurface s(editor());
    m_editing = true;
    const bool absorbed = m_close.beforeTyped(c, s);
    m_editing = false;
    return absorbed;
}

void BracketAutoClose::keyHandled(QKeyEvent *event)
{
    const QChar c = TypingSurface::typedChar(event);
    if (!BracketClose::opens(c))
        return;
    HtmlEditor *ed = editor();
    const int caret = ed->caretPosition();
    // The look back is the one the page's other aids use: bounded, whatever the page's size.
    if (!BracketClose::inCode(ed->fileType(), ed->textRange(qMax(0, caret - MarkupContext::kLookBack), caret)))
        return;
    TypingSurface s(ed);
    m_editing = true;
    m_close.afterTyped(c, s);
    m_editing = false;
}

void BracketAutoClose::enabledChanged(bool)
{
    m_close.reset();
}
