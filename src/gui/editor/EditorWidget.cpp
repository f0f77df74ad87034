#include "gui/editor/EditorWidget.h"

#include "core/syntax/TagMatcher.h"
#include "gui/editor/EditorExtension.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/editor/LongLines.h"
#include "gui/editor/SyntaxColorizer.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

namespace {

// How far either way of the caret the partner of a tag is looked for.
constexpr int kMatchLimit = 100000;

// The widget's layout, told what really changed: after an edit only the text
// from `from` on to what was added is new.  The stock layout also counts the
// removed characters, so a line whose colours change (a change as long as
// the line, removed and added) seems to reach into the next line, and the
// whole view is painted again on every keystroke.
class EditorLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int removed, int added) override
    {
        Q_UNUSED(removed);
        // A line that wraps onto more or fewer rows moves every line below it; the stock
        // layout can miss that when the line was laid out anew before it heard of the change.
        const int rows = document()->lineCount();
        QPlainTextDocumentLayout::documentChanged(from, 0, qMax(added, 1));
        if (document()->lineCount() != rows)
            Q_EMIT update(QRectF(0., -document()->documentMargin(), 1000000000., 1000000000.));
    }
};

class Gutter : public QWidget
{
public:
    explicit Gutter(EditorWidget *editor) : QWidget(editor), m_editor(editor) {}

protected:
    void paintEvent(QPaintEvent *e) override { m_editor->paintGutter(e); }
    void mousePressEvent(QMouseEvent *e) override { m_editor->gutterPressed(e->position().toPoint()); }

private:
    EditorWidget *m_editor;
};

} // namespace

EditorWidget::EditorWidget(HtmlEditor *owner, QWidget *parent)
    : QPlainTextEdit(parent), m_owner(owner), m_gutter(new Gutter(this)), m_colorizer(nullptr), m_longLines(nullptr)
{
    auto *doc = new QTextDocument(this);
    doc->setDocumentLayout(new EditorLayout(doc));
    setDocument(doc);
    m_colorizer = new SyntaxColorizer(doc);
    m_longLines = new LongLines(doc);
    m_colorizer->setTheme(SyntaxTheme::forPalette(palette()));
    connect(this, &QPlainTextEdit::blockCountChanged, this, &EditorWidget::updateGutterWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &EditorWidget::updateGutter);
    m_matchTimer.setSingleShot(true);
    m_matchTimer.setInterval(0);
    connect(&m_matchTimer, &QTimer::timeout, this, &EditorWidget::refreshMatch);
    connect(this, &QPlainTextEdit::cursorPositionChanged, &m_matchTimer, qOverload<>(&QTimer::start));
    updateGutterWidth();
}

void EditorWidget::setLineNumbersShown(bool shown)
{
    m_lineNumbers = shown;
    refreshGutter();
}

int EditorWidget::lineNumberOf(const QTextBlock &block) const
{
    return m_longLines->lineOf(block);
}

int EditorWidget::numbersWidth() const
{
    if (!m_lineNumbers)
        return 0;
    int digits = 1;
    for (int n = qMax(1, m_longLines->lineCount()); n >= 10; n /= 10)
        ++digits;
    return fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(3, digits) + 12;
}

int EditorWidget::gutterWidth() const
{
    int width = numbersWidth();
    if (m_owner && m_extensionsReady)
        for (EditorExtension *x : m_owner->extensions())
            if (x->isEnabled())
                width += x->gutterColumnWidth();
    return width;
}

void EditorWidget::refreshGutter()
{
    updateGutterWidth();
    m_gutter->setVisible(gutterWidth() > 0);
    m_gutter->update();
}

void EditorWidget::updateGutterWidth()
{
    setViewportMargins(gutterWidth(), 0, 0, 0);
    const QRect cr = contentsRect();
    m_gutter->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
}

void EditorWidget::updateGutter(const QRect &rect, int dy)
{
    if (!m_gutter->isVisible())
        return;
    if (dy)
        m_gutter->scroll(0, dy);
    else
        m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
}

void EditorWidget::paintGutter(QPaintEvent *event)
{
    QPainter p(m_gutter);
    const QPalette &pal = palette();
    p.fillRect(event->rect(), pal.color(QPalette::Window));
    p.setFont(font());
    const int current = lineNumberOf(textCursor().block());
    const int numbers = numbersWidth();
    const int right = numbers - 6;
    const int lineHeight = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    const QPointF offset = contentOffset();
    while (block.isValid()) {
        if (!block.isVisible()) {
            block = block.next();
            continue;
        }
        const QRectF r = blockBoundingGeometry(block).translated(offset);
        if (r.top() > event->rect().bottom())
            break;
        // The pieces of a long line go on under its number.
        if (r.bottom() >= event->rect().top() && !LongLines::continues(block)) {
            const int line = lineNumberOf(block);
            if (numbers > 0) {
                p.setPen(line == current ? pal.color(QPalette::WindowText)
                                         : pal.color(QPalette::Disabled, QPalette::WindowText));
                p.drawText(QRect(0, int(r.top()), right, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                           QString::number(line));
            }
            int left = numbers;
            if (m_owner && m_extensionsReady)
                for (EditorExtension *x : m_owner->extensions()) {
                    const int w = x->isEnabled() ? x->gutterColumnWidth() : 0;
                    if (w > 0) {
                        x->paintGutter(p, QRect(left, int(r.top()), w, lineHeight), line);
                        left += w;
                    }
                }
        }
        block = block.next();
    }
}

void EditorWidget::gutterPressed(const QPoint &at)
{
    if (!m_owner || !m_extensionsReady)
        return;
    const QTextBlock block = cursorForPosition(QPoint(0, at.y())).block();
    const int line = lineNumberOf(block);
    int left = numbersWidth();
    for (EditorExtension *x : m_owner->extensions()) {
        const int w = x->isEnabled() ? x->gutterColumnWidth() : 0;
        if (w > 0 && at.x() >= left && at.x() < left + w && x->gutterPressed(line))
            return;
        left += w;
    }
}

void EditorWidget::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    updateGutterWidth();
}

void EditorWidget::changeEvent(QEvent *e)
{
    QPlainTextEdit::changeEvent(e);
    if (e->type() == QEvent::PaletteChange)
        m_colorizer->setTheme(SyntaxTheme::forPalette(palette()));
    else if (e->type() == QEvent::FontChange)
        updateGutterWidth();
}

void EditorWidget::paintEvent(QPaintEvent *e)
{
    // Colour exactly what is about to be shown.
    const QTextBlock first = firstVisibleBlock();
    QTextBlock last = first;
    const QPointF offset = contentOffset();
    const int height = viewport()->height();
    // The lines the paint event asks for: a keystroke repaints one line, not the screen.
    const QRect asked = e->rect();
    QTextBlock askedFirst;
    QTextBlock askedLast;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        // Folded lines take no room and are not coloured until shown.
        if (!b.isVisible())
            continue;
        last = b;
        const QRectF g = blockBoundingGeometry(b).translated(offset);
        if (g.bottom() >= asked.top() && g.top() <= asked.bottom()) {
            if (!askedFirst.isValid())
                askedFirst = b;
            askedLast = b;
        }
        if (g.bottom() >= height)
            break;
    }
    m_colorizer->prepare(first, last);
    QPlainTextEdit::paintEvent(e);
    if (!m_owner || m_owner->extensions().isEmpty() || !askedFirst.isValid())
        return;
    // Attached features draw over the text, told which part of it is painted.
    QPainter painter(viewport());
    painter.setClipRect(asked);
    const int from = m_longLines->toDocument(askedFirst.position());
    const int to = m_longLines->toDocument(askedLast.position() + askedLast.length() - 1);
    for (EditorExtension *x : m_owner->extensions())
        if (x->isEnabled())
            x->paint(painter, from, to);
}

bool EditorWidget::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && m_owner) {
        const auto *help = static_cast<QHelpEvent *>(e);
        const int offset = m_owner->offsetAt(help->pos());
        QString tip;
        for (EditorExtension *x : m_owner->extensions())
            if (x->isEnabled() && tip.isEmpty())
                tip = x->toolTip(offset);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QPlainTextEdit::viewportEvent(e);
}

void EditorWidget::refreshMatch()
{
    const QTextCursor caret = textCursor();
    const QTextBlock block = caret.block();
    // Cheap first look on the caret's own line: most carets are not in a tag name.
    const bool inName = TagMatcher::inTagName(block.text(), caret.positionInBlock());
    QList<QTextEdit::ExtraSelection> marks;
    if (inName && !caret.hasSelection()) {
        const int position = caret.position();
        const int from = qMax(0, position - kMatchLimit);
        const int to = qMin(document()->characterCount() - 1, position + kMatchLimit);
        QTextCursor window(document());
        window.setPosition(from);
        window.setPosition(to, QTextCursor::KeepAnchor);
        QString text = window.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        if (const auto pair = TagMatcher::find(text, position - from, kMatchLimit)) {
            for (const TagMatcher::Range &r : {pair->here, pair->partner}) {
                // A partner folded out of sight is not marked on the fold's line.
                if (!document()->findBlock(from + r.start).isVisible())
                    continue;
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(document());
                mark.cursor.setPosition(from + r.start);
                mark.cursor.setPosition(from + r.start + r.length, QTextCursor::KeepAnchor);
                mark.format.setBackground(m_colorizer->theme().matchBackground);
                marks.append(mark);
            }
        }
    }
    if (!marks.isEmpty() || !extraSelections().isEmpty())
        setExtraSelections(marks);
}

bool EditorWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride && HtmlEditor::isReservedShortcut(static_cast<QKeyEvent *>(e))) {
        e->ignore();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void EditorWidget::keyPressEvent(QKeyEvent *e)
{
    // X11 maps no key to the pop-up but Menu; Shift+F10 is its other key.
    if ((e->key() == Qt::Key_F10 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier)
        || (e->key() == Qt::Key_Menu && e->modifiers() == Qt::NoModifier)) {
        e->accept();
        popUpAtCaret();
        return;
    }
    // Attached features see the key first; those that let it pass hear afterwards what it did.
    if (m_owner && m_owner->offerKey(e)) {
        e->accept();
        return;
    }
    handleKey(e);
    if (m_owner)
        m_owner->keyHandled(e);
}

void EditorWidget::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    if (m_owner)
        Q_EMIT m_owner->focusLost();
}

void EditorWidget::handleKey(QKeyEvent *e)
{
    if (m_longLines->any() && editAcrossPieces(e))
        return;
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        Q_EMIT m_owner->overwriteModeChanged(overwriteMode());
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void EditorWidget::mousePressEvent(QMouseEvent *e)
{
    if (m_owner)
        Q_EMIT m_owner->mousePressed(e->button(), e->modifiers(), e->globalPosition().toPoint());
    if (e->button() == Qt::RightButton) {
        e->accept();
        if (m_owner)
            Q_EMIT m_owner->popupRequested(m_owner->offsetAt(e->position().toPoint()), e->globalPosition().toPoint());
        return;
    }
    if (m_owner && m_owner->offerMouse(e))
        return;
    QPlainTextEdit::mousePressEvent(e);
}

void EditorWidget::mouseMoveEvent(QMouseEvent *e)
{
    if (m_owner && m_owner->offerMouse(e))
        return;
    QPlainTextEdit::mouseMoveEvent(e);
}

void EditorWidget::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_owner && m_owner->offerMouse(e))
        return;
    QPlainTextEdit::mouseReleaseEvent(e);
}

// The right button belongs to the tag pop-up, not the widget's own menu; the
// Menu key brings that pop-up to the caret.
void EditorWidget::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();
    if (e->reason() == QContextMenuEvent::Keyboard)
        popUpAtCaret();
}

void EditorWidget::popUpAtCaret()
{
    if (!m_owner)
        return;
    const QRect caret = cursorRect();
    Q_EMIT m_owner->popupRequested(m_owner->caretPosition(), viewport()->mapToGlobal(caret.bottomLeft()));
}

// Keys at the seam between two pieces of a long line act as if the line were
// whole: the seam is no character to delete or step over, and a new line
// never takes the mark of a piece.
bool EditorWidget::editAcrossPieces(QKeyEvent *e)
{
    QTextCursor c = textCursor();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    // A selection over a block break: the widget's own removal would give the
    // joined block the wrong standing.
    const bool spans =
        c.hasSelection() && document()->findBlock(c.selectionStart()) != document()->findBlock(c.selectionEnd());
    const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint()
                       && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (spans && (typed || ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && mods == Qt::NoModifier))) {
        c.beginEditBlock();
        m_longLines->removeSelection(c);
        if (typed)
            c.insertText(e->text());
        c.endEditBlock();
        setTextCursor(c);
        ensureCursorVisible();
        e->accept();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier
        && (LongLines::continues(c.block()) || spans)) {
        c.beginEditBlock();
        m_longLines->removeSelection(c);
        c.insertBlock(QTextBlockFormat());
        c.endEditBlock();
        setTextCursor(c);
        ensureCursorVisible();
        e->accept();
        return true;
    }
    if (key == Qt::Key_Backspace && mods == Qt::NoModifier && !c.hasSelection() && c.atBlockStart()
        && c.block().previous().isValid()) {
        int at = c.position();
        while (LongLines::continues(document()->findBlock(at)) && document()->findBlock(at).position() == at && at > 0)
            --at; // over the seam to the end of the piece before
        c.setPosition(at);
        m_longLines->deleteChar(c, true);
        setTextCursor(c);
        e->accept();
        return true;
    }
    if (key == Qt::Key_Delete && mods == Qt::NoModifier && !c.hasSelection() && c.atBlockEnd()
        && c.block().next().isValid()) {
        QTextBlock next = c.block().next();
        if (LongLines::continues(next)) {
            while (next.length() == 1 && LongLines::continues(next.next()))
                next = next.next();
            c.setPosition(next.position());
        }
        m_longLines->deleteChar(c, false);
        setTextCursor(c);
        e->accept();
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // A step that only crossed a seam has not moved in the text: take one more.
        const int before = m_longLines->toDocument(c.position());
        QPlainTextEdit::keyPressEvent(e);
        const QTextCursor after = textCursor();
        if (after.position() != c.position() && m_longLines->toDocument(after.position()) == before)
            QPlainTextEdit::keyPressEvent(e);
        return true;
    }
    return false;
}

QMimeData *EditorWidget::createMimeDataFromSelection() const
{
    // The breaks between pieces and the widget's stand-ins stay out of the clipboard.
    auto *data = new QMimeData;
    data->setText(m_owner->selectedText());
    return data;
}

void EditorWidget::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    m_owner->setSelectedText(source->text());
    ensureCursorVisible();
}
