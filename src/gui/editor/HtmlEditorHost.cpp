/*
 * Links the text widget to its attached extensions: keys, mouse events and pop-up requests go
 * through the enabled ones in the order they were added, and for keys and mouse the first to
 * return true ends the round. offerKey and keyHandled are a pair, since a key nobody takes leaves
 * m_handlingKey set until keyHandled clears it. Callers speak in document offsets, which LongLines
 * turns into widget positions and back, so a raw cursor position must not be used as an offset.
 * Lexer states come from the colorizer where it has them, else from reading the text again.
 */
#include "gui/editor/EditorExtension.h"
#include "gui/editor/EditorWidget.h"
#include "gui/editor/HtmlEditor.h"

#include "core/syntax/Lexers.h"
#include "gui/editor/LongLines.h"
#include "gui/editor/SyntaxColorizer.h"
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRect>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// What the editor gives the features attached to it: keys first, places on
// screen, painting and the pop-up.

QRect HtmlEditor::caretGlobalRect() const
{
    const QRect r = m_widget->cursorRect();
    // cursorRect is relative to the viewport, so the viewport does the mapping; the widget's own
    // origin would be off by any margin.
    return QRect(m_widget->viewport()->mapToGlobal(r.topLeft()), r.size());
}

void HtmlEditor::addExtension(EditorExtension *extension)
{
    extension->setParent(this);
    // Told here because setFileType reaches extensions only when the type changes.
    extension->setFileType(m_fileType);
    m_extensions.append(extension);
    m_widget->extensionsAdded();
}

void HtmlEditor::setFileType(FileType::Type type)
{
    if (type == m_fileType)
        return;
    m_fileType = type;
    m_widget->colorizer()->setLexer(Lexers::forType(type));
    for (EditorExtension *x : m_extensions)
        x->setFileType(type);
    repaintText();
}

bool HtmlEditor::offerKey(QKeyEvent *event)
{
    m_handlingKey = true;
    for (EditorExtension *e : std::as_const(m_extensions)) {
        if (e->isEnabled() && e->keyPress(event)) {
            m_handlingKey = false;
            return true;
        }
    }
    return false;
}

bool HtmlEditor::offerMouse(QMouseEvent *event)
{
    for (EditorExtension *e : std::as_const(m_extensions))
        if (e->isEnabled() && e->mouse(event))
            return true;
    return false;
}

void HtmlEditor::keyHandled(QKeyEvent *event)
{
    for (EditorExtension *e : std::as_const(m_extensions))
        if (e->isEnabled())
            e->keyHandled(event);
    m_handlingKey = false;
}

QRect HtmlEditor::characterRect(int offset) const
{
    QTextCursor c(m_widget->document());
    // Offsets outside the text are clamped to its ends, so -5 gives the rectangle of the first
    // character.
    c.setPosition(m_widget->longLines()->toWidget(qBound(0, offset, length())));
    return m_widget->cursorRect(c);
}

int HtmlEditor::offsetAt(const QPoint &point) const
{
    return m_widget->longLines()->toDocument(m_widget->cursorForPosition(point).position());
}

void HtmlEditor::repaintText()
{
    m_widget->viewport()->update();
}

void HtmlEditor::repaintRange(int from, int to)
{
    const QRect a = characterRect(from);
    const QRect b = characterRect(to);
    QWidget *area = m_widget->viewport();
    // The ends may come in either order. Rectangles at 40..55 and 60..75 give top 40 and bottom
    // 77, so a strip 38 pixels high; a range wholly above or below the view ends with bottom < top
    // and paints nothing.
    const int top = qMax(0, qMin(a.top(), b.top()));
    const int bottom = qMin(area->height(), qMax(a.bottom(), b.bottom()) + 2);
    if (bottom >= top)
        area->update(QRect(0, top, area->width(), bottom - top + 1));
}

QPair<int, int> HtmlEditor::visibleRange() const
{
    const QRect area = m_widget->viewport()->rect();
    return {offsetAt(area.topLeft()), offsetAt(area.bottomRight())};
}

bool HtmlEditor::addPopupEntries(QMenu *menu, int offset)
{
    bool any = false;
    // The call stands before the ||, so an extension still adds its entries after an earlier one
    // has returned true.
    for (EditorExtension *x : m_extensions)
        if (x->isEnabled())
            any = x->addPopupEntries(menu, offset) || any;
    return any;
}

int HtmlEditor::lexerStateAt(int at) const
{
    const QTextBlock block = m_widget->document()->findBlock(m_widget->longLines()->toWidget(qBound(0, at, length())));
    // In a continuing piece the colorizer's state belongs to the piece's start, not the line's, so
    // it is reported as unknown.
    return LongLines::continues(block) ? -1 : m_widget->colorizer()->stateBefore(block);
}

int HtmlEditor::lexerStateReadAt(int at) const
{
    const int lineStart = lineStartOf(at);
    const int known = lexerStateAt(lineStart);
    if (known >= 0)
        return known;
    const Lexers::Lexer lexer = Lexers::forType(fileType());
    if (!lexer.stateAfter)
        return HtmlLexer::Start;
    // Colours off or a long line: a bounded window before is enough for the places asked about.
    const int from = lineStartOf(qMax(0, lineStart - 4000));
    // With lineStart at 10000, reading begins at the start of the line holding offset 6000 and
    // assumes the Start state there.
    const QString before = textRange(from, lineStart);
    HtmlLexer::State state = HtmlLexer::Start;
    for (const QStringView line : QStringView(before).split(QLatin1Char('\n')))
        state = lexer.stateAfter(line, state);
    return state;
}

int HtmlEditor::lineAt(int at) const
{
    const LongLines *lines = m_widget->longLines();
    return lines->lineOf(m_widget->document()->findBlock(lines->toWidget(qBound(0, at, length()))));
}

void HtmlEditor::setHiddenLines(const QVector<QPair<int, int>> &ranges)
{
    const LongLines *lines = m_widget->longLines();
    auto apply = [&](const QPair<int, int> &range, bool visible) {
        QTextBlock block = lines->blockOfLine(range.first);
        // The first block past the range, so every piece of a long last line is covered. An
        // invalid block, when the range reaches the last line, lets the loop run to the end of the
        // document.
        const QTextBlock after =
            range.second < lines->lineCount() ? lines->blockOfLine(range.second + 1) : QTextBlock();
        while (block.isValid() && block != after) {
            if (block.isVisible() != visible) {
                block.setVisible(visible);
                // The plain text layout counts lines per block: a hidden block has none.
                block.setLineCount(visible ? qMax(1, block.layout()->lineCount()) : 0);
            }
            block = block.next();
        }
    };
    for (const QPair<int, int> &r : std::as_const(m_hiddenLines))
        apply(r, true);
    m_hiddenLines = ranges;
    for (const QPair<int, int> &r : std::as_const(m_hiddenLines))
        apply(r, false);
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(m_widget->document()->documentLayout());
    layout->requestUpdate();
    // Changing block visibility does not announce a new size, so it is signalled by hand for the
    // scroll bars to follow.
    Q_EMIT layout->documentSizeChanged(layout->documentSize());
    m_widget->viewport()->update();
    m_widget->hiddenLinesChanged();
    refreshGutter();
}

void HtmlEditor::refreshGutter()
{
    m_widget->refreshGutter();
}
