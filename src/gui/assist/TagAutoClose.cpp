#include "gui/assist/TagAutoClose.h"

#include "gui/editor/HtmlEditor.h"

#include <QKeyEvent>

class TagAutoClose::Surface : public AutoClose::Surface
{
public:
    explicit Surface(HtmlEditor *e) : m_e(e) {}
    int caret() const override { return m_e->caretPosition(); }
    void setCaret(int at) override { m_e->setCaretPosition(at); }
    QString before(int n) const override
    {
        const int c = m_e->caretPosition();
        return m_e->textRange(c - n, c);
    }
    QString after(int n) const override
    {
        const int c = m_e->caretPosition();
        return m_e->textRange(c, c + n);
    }
    void insertAhead(const QString &text) override
    {
        const int c = m_e->caretPosition();
        m_e->replaceRange(c, c, text, c);
    }
    void type(const QString &text) override
    {
        const int c = m_e->caretPosition();
        m_e->replaceRange(c, c, text);
    }

private:
    HtmlEditor *m_e;
};

namespace {

// A plain typed character: what the widget would insert for this key.
QChar typedChar(const QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QChar();
    const QString t = e->text();
    return t.size() == 1 && t[0].isPrint() ? t[0] : QChar();
}

} // namespace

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
    const QChar c = typedChar(event);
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
    Surface s(editor());
    m_editing = true;
    const bool absorbed = m_close.beforeTyped(c, s);
    m_editing = false;
    return absorbed;
}

void TagAutoClose::keyHandled(QKeyEvent *event)
{
    const QChar c = typedChar(event);
    if (c != QLatin1Char('>') && c != QLatin1Char('/'))
        return;
    Surface s(editor());
    m_editing = true;
    m_close.afterTyped(c, s);
    m_editing = false;
}

void TagAutoClose::enabledChanged(bool)
{
    m_close.reset();
}
