#include "gui/assist/TagAutoClose.h"

#include "core/assist/MarkupContext.h"
#include "gui/assist/TypingSurface.h"
#include "gui/editor/HtmlEditor.h"

#include <QKeyEvent>

TagAutoClose::TagAutoClose(HtmlEditor *editor) : EditorExtension(editor)
{
    // Anything but typing (a click, the arrows, a command) ends what was pending.
    connect(editor, &HtmlEditor::caretMoved, this, [this] {
        if (!this->editor()->handlingKey() && !m_editing)
            m_close.reset();
    });
}

bool TagAutoClose::keyPress(QKeyEvent *event)
{
    const QChar c = TypingSurface::typedChar(event);
    if (c.isNull()) {
        // Navigation, deletion and the rest end the retyping; line breaks, tabs and modifiers keep it.
        static const QList<int> keeps{Qt::Key_Return,  Qt::Key_Enter, Qt::Key_Tab,  Qt::Key_Shift,
                                      Qt::Key_Control, Qt::Key_Alt,   Qt::Key_Meta, Qt::Key_AltGr};
        if (!keeps.contains(event->key()))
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

void TagAutoClose::keyHandled(QKeyEvent *event)
{
    const QChar c = TypingSurface::typedChar(event);
    if (c != QLatin1Char('>') && c != QLatin1Char('/'))
        return;
    HtmlEditor *ed = editor();
    const int caret = ed->caretPosition();
    // A PHP block's "<" and ">" are code, not tags.
    if (ed->fileType() == FileType::Type::Php
        && MarkupContext::inPhpBlock(ed->textRange(qMax(0, caret - MarkupContext::kLookBack), caret), -1))
        return;
    m_close.setVoidElements(ed->fileType() != FileType::Type::Xml);
    TypingSurface s(ed);
    m_editing = true;
    m_close.afterTyped(c, s);
    m_editing = false;
}

void TagAutoClose::enabledChanged(bool)
{
    m_close.reset();
}
