#include "gui/assist/CompletionAssist.h"

#include "core/assist/MarkupContext.h"
#include "gui/assist/CompletionPopup.h"
#include "gui/editor/HtmlEditor.h"

#include <QKeyEvent>
#include <QListWidget>

CompletionAssist::CompletionAssist(HtmlEditor *editor, const std::function<bool()> &uppercase)
    : EditorExtension(editor), m_uppercase(uppercase)
{
    connect(editor, &HtmlEditor::focusLost, this, &CompletionAssist::close);
    connect(editor, &HtmlEditor::caretMoved, this, [this] {
        if (isOpen() && !this->editor()->handlingKey())
            close();
    });
}

CompletionAssist::~CompletionAssist()
{
    delete m_popup;
}

bool CompletionAssist::isOpen() const
{
    return m_popup && m_popup->isVisible();
}

void CompletionAssist::close()
{
    if (m_popup)
        m_popup->hide();
}

void CompletionAssist::enabledChanged(bool on)
{
    if (!on)
        close();
}

Completion::Context CompletionAssist::readContext(int *origin) const
{
    // The caret's tag and enough before it to know a comment or a script.
    const int caret = editor()->caretPosition();
    *origin = qMax(0, caret - MarkupContext::kLookBack);
    const QString window = editor()->textRange(*origin, caret);
    Completion::Context ctx = Completion::contextAt(window, caret - *origin);
    ctx.start += *origin;
    return ctx;
}

bool CompletionAssist::openAtCaret()
{
    return refresh(true);
}

bool CompletionAssist::refresh(bool opening)
{
    int origin = 0;
    const Completion::Context ctx = readContext(&origin);
    if (ctx.kind == Completion::Kind::None) {
        close();
        return false;
    }
    // The full list is made once per place; typing only filters it.
    if (opening || ctx.kind != m_context.kind || ctx.start != m_context.start || ctx.element != m_context.element
        || ctx.attribute != m_context.attribute || ctx.present != m_context.present) {
        Completion::Sources sources;
        sources.uppercase = m_uppercase && m_uppercase();
        if (ctx.kind == Completion::Kind::EndTagName) {
            const int from = qMax(0, ctx.start - 100000);
            sources.innermostOpen =
                MarkupContext::innermostOpen(editor()->textRange(from, ctx.start - 2), ctx.start - 2 - from);
        }
        if (ctx.kind == Completion::Kind::Target)
            sources.targets = Completion::targetsIn(editor()->text());
        m_all = Completion::items(ctx, sources);
    }
    m_context = ctx;
    m_origin = origin;
    m_shown = Completion::filter(m_all, ctx.prefix);
    if (m_shown.isEmpty()) {
        close();
        return false;
    }
    if (!m_popup) {
        m_popup = new CompletionPopup(editor()->widget());
        connect(m_popup, &CompletionPopup::chosen, this, &CompletionAssist::accept);
    }
    m_popup->show(m_shown, editor()->caretGlobalRect());
    return true;
}

bool CompletionAssist::acceptChangesText(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return false;
    const int caret = editor()->caretPosition();
    return editor()->textRange(m_context.start, caret) != m_shown[row].insert;
}

void CompletionAssist::accept(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    const Completion::Item item = m_shown[row];
    const int caret = editor()->caretPosition();
    const int start = m_context.start;
    close();
    editor()->replaceRange(start, caret, item.insert, item.caretInInsert < 0 ? -1 : start + item.caretInInsert);
    if (item.opensValues)
        refresh(true);
}

bool CompletionAssist::keyPress(QKeyEvent *event)
{
    if (!isOpen())
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods == Qt::NoModifier && m_popup->move(key))
        return true;
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key == Qt::Key_Tab && mods == Qt::NoModifier) {
        accept(m_popup->current());
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // Enter takes an entry only when that changes the text; otherwise it is a line break.
        if (acceptChangesText(m_popup->current())) {
            accept(m_popup->current());
            return true;
        }
        close();
    }
    return false;
}

void CompletionAssist::keyHandled(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isOpen()) {
        if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
            refresh(false);
            return;
        }
        if (typed.isEmpty() || command)
            return;
        // A character that cannot go on with the name closes the list; it was typed as usual.
        const QChar c = typed[0];
        const bool continues = c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
                               || c == QLatin1Char(':') || c == QLatin1Char('.') || c == QLatin1Char('/')
                               || c == QLatin1Char('#');
        if (!continues) {
            close();
            if (c != QLatin1Char(' ') && c != QLatin1Char('"') && c != QLatin1Char('\''))
                return;
        } else {
            refresh(false);
            return;
        }
    }
    if (typed.size() != 1 || command)
        return;
    const QChar c = typed[0];
    static const QString triggers = QStringLiteral("< &\"'#/");
    if (!triggers.contains(c))
        return;
    int origin = 0;
    const Completion::Context ctx = readContext(&origin);
    using K = Completion::Kind;
    const bool opens =
        (c == QLatin1Char('<') && ctx.kind == K::ElementName) || (c == QLatin1Char('/') && ctx.kind == K::EndTagName)
        || (c == QLatin1Char(' ') && ctx.kind == K::AttributeName)
        || (c == QLatin1Char('&') && ctx.kind == K::Reference) || (c == QLatin1Char('#') && ctx.kind == K::Target)
        || ((c == QLatin1Char('"') || c == QLatin1Char('\'')) && ctx.kind == K::AttributeValue);
    if (opens)
        refresh(true);
}
