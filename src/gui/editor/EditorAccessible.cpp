/*
 * Answers a screen reader's questions about an editor: its text, the caret and selection, the unit
 * of text around an offset, and where a character is drawn. The factory makes one such object for
 * an EditorWidget that has an owner. No text or position is kept here; each answer is asked afresh
 * from the HtmlEditor, in its offsets. The queries for text before, at and after an offset all
 * rest on unitAt, and offsetAtPoint checks its answer against characterRect, so both must use
 * screen coordinates.
 */
#include "gui/editor/EditorAccessible.h"

#include "gui/editor/EditorWidget.h"
#include "gui/editor/HtmlEditor.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

namespace {

// Objects reach the factory from every library, some built without C++ type
// information (the web engine's), so they are told by their meta-object only.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Null leaves the object to the other factories and Qt's own interfaces.
    if (className != QLatin1String("EditorWidget"))
        return nullptr;
    // A widget without an owner gets no interface from here, because the methods below use
    // m_editor unchecked.
    if (auto *w = qobject_cast<EditorWidget *>(object); w && w->owner())
        return new EditorAccessible(w, w->owner());
    return nullptr;
}

} // namespace

EditorAccessible::EditorAccessible(QWidget *widget, HtmlEditor *editor)
    : QAccessibleWidget(widget, QAccessible::EditableText), m_editor(editor)
{
}

void EditorAccessible::install()
{
    // The static is initialised on the first call only, so later calls add no second factory; the
    // comma supplies a value, as installFactory returns void.
    static const bool installed = (QAccessible::installFactory(&factory), true);
    Q_UNUSED(installed);
}

QAccessible::State EditorAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString EditorAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return m_editor->text();
    return QAccessibleWidget::text(t);
}

void *EditorAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast must come before the conversion to void*: with two base classes, the text interface
    // does not lie at the same address as this object's first base.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void EditorAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // There is at most one selection, so its index can only be 0; for other indexes, or with
    // nothing selected, both offsets stay 0.
    if (selectionIndex != 0 || m_editor->selectionLength() == 0)
        return;
    *startOffset = m_editor->selectionStart();
    *endOffset = *startOffset + m_editor->selectionLength();
}

int EditorAccessible::selectionCount() const
{
    return m_editor->selectionLength() > 0 ? 1 : 0;
}

void EditorAccessible::addSelection(int startOffset, int endOffset)
{
    // With one selection at most, adding one is the same call as setting it.
    m_editor->select(startOffset, endOffset);
}

void EditorAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        m_editor->setCaretPosition(m_editor->caretPosition());
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        m_editor->select(startOffset, endOffset);
}

int EditorAccessible::cursorPosition() const
{
    return m_editor->caretPosition();
}

void EditorAccessible::setCursorPosition(int position)
{
    m_editor->setCaretPosition(position);
}

QString EditorAccessible::text(int startOffset, int endOffset) const
{
    return m_editor->textRange(startOffset, endOffset);
}

void EditorAccessible::unitAt(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    const int n = m_editor->length();
    // The length itself is a valid offset, the caret's place after the last character; a character
    // unit there is empty.
    offset = qBound(0, offset, n);
    switch (type) {
    case QAccessible::NoBoundary:
        *start = 0;
        *end = n;
        return;
    case QAccessible::CharBoundary: {
        *start = offset;
        // Two code units are read so that a surrogate pair starting at offset is given whole, not
        // cut in half.
        const QString two = m_editor->textRange(offset, offset + 2);
        *end = qMin(n, offset + (two.size() == 2 && two.at(0).isHighSurrogate() && two.at(1).isLowSurrogate() ? 2 : 1));
        return;
    }
    default:
        break;
    }
    // Lines, sentences and paragraphs are the page's lines; words are found within them.
    const int lineStart = m_editor->lineStartOf(offset);
    const QString line = m_editor->textRange(lineStart, n).section(QLatin1Char('\n'), 0, 0);
    // The line break belongs to its line, except on the last line, which has none: in "ab\ncd"
    // offset 1 gives [0, 3) and offset 4 gives [3, 5).
    const int lineEnd = qMin(n, lineStart + int(line.size()) + 1);
    if (type != QAccessible::WordBoundary) {
        *start = lineStart;
        *end = lineEnd;
        return;
    }
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, line);
    words.setPosition(offset - lineStart);
    const int at = offset - lineStart;
    int from = words.isAtBoundary() ? at : int(words.toPreviousBoundary());
    // toPreviousBoundary moved the finder, so it is put back before looking forward. In "foo bar",
    // offset 5 goes back to 4, then from 5 on to 7, giving [4, 7).
    words.setPosition(at);
    int to = int(words.toNextBoundary());
    if (from < 0)
        from = 0;
    // The finder answers -1 when no boundary follows, as at the end of the line; the word then
    // stops before the line break.
    if (to < 0)
        to = int(line.size());
    *start = lineStart + from;
    *end = lineStart + qMax(from, to);
}

QString EditorAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                           int *endOffset) const
{
    int start = 0;
    int end = 0;
    unitAt(offset, boundaryType, &start, &end);
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    // Units touch, so the character just before this unit's start lies in the previous one: for
    // lines in "ab\ncd", offset 4 gives start 3, and offset 2 then gives [0, 3).
    unitAt(start - 1, boundaryType, startOffset, endOffset);
    return m_editor->textRange(*startOffset, *endOffset);
}

QString EditorAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                          int *endOffset) const
{
    int start = 0;
    int end = 0;
    unitAt(offset, boundaryType, &start, &end);
    if (end >= m_editor->length()) {
        *startOffset = *endOffset = m_editor->length();
        return {};
    }
    // The end is exclusive, so it is already the first offset of the following unit.
    unitAt(end, boundaryType, startOffset, endOffset);
    return m_editor->textRange(*startOffset, *endOffset);
}

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                       int *endOffset) const
{
    unitAt(offset, boundaryType, startOffset, endOffset);
    return m_editor->textRange(*startOffset, *endOffset);
}

int EditorAccessible::characterCount() const
{
    return m_editor->length();
}

QWidget *EditorAccessible::viewport() const
{
    // The cast holds because the factory passes only an EditorWidget; the constructor does not
    // check.
    return static_cast<EditorWidget *>(widget())->viewport();
}

QRect EditorAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= m_editor->length())
        return {};
    QRect box = m_editor->characterRect(offset);
    // The caret's rectangle is a bar: the character reaches to where the next one starts on its row.
    const QRect next = m_editor->characterRect(offset + 1);
    const QString c = m_editor->textRange(offset, offset + 1);
    // On the last character of a row the next caret place is on another row, so the font's advance
    // is used instead; a line break is measured as a space.
    const int width =
        next.top() == box.top() && next.left() > box.left()
            ? next.left() - box.left()
            : QFontMetrics(m_editor->font()).horizontalAdvance(c == QLatin1String("\n") ? QStringLiteral(" ") : c);
    box.setWidth(qMax(1, width));
    // Callers expect screen coordinates, while the editor's rectangles are relative to the
    // viewport.
    return QRect(viewport()->mapToGlobal(box.topLeft()), box.size());
}

int EditorAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = viewport()->mapFromGlobal(point);
    if (!viewport()->rect().contains(local))
        return -1;
    // A point in the right half of character 4 can give caret place 5; box 5 misses the point and
    // box 4 holds it, so the answer is 4. At the end of the text characterRect is empty and
    // contains nothing.
    const int at = m_editor->offsetAt(local);
    // The widget answers with the nearest caret place; the character is the one whose box holds the point.
    if (at > 0 && !characterRect(at).contains(point) && characterRect(at - 1).contains(point))
        return at - 1;
    return at;
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    m_editor->select(startIndex, endIndex);
}

// The whole text is in the screen font; its attributes are given as Qt's own
// text widgets give them, so a screen reader can name the font.
QString EditorAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = m_editor->length();
    const QFont font = m_editor->font();
    QString family = font.family();
    // The backslash must be escaped first, or the backslashes added by the later steps would be
    // doubled: "A:B" has to become "A\:B".
    family.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    family.replace(QLatin1Char(':'), QLatin1String("\\:"));
    family.replace(QLatin1Char(','), QLatin1String("\\,"));
    family.replace(QLatin1Char('='), QLatin1String("\\="));
    family.replace(QLatin1Char(';'), QLatin1String("\\;"));
    family.replace(QLatin1Char('"'), QLatin1String("\\\""));
    const char *style = font.style() == QFont::StyleItalic    ? "italic"
                        : font.style() == QFont::StyleOblique ? "oblique"
                                                              : "normal";
    QString out = QStringLiteral("font-family:\"%1\";").arg(family);
    // pointSize is -1 for a font sized in pixels; the size is then left out.
    if (font.pointSize() > 0)
        out += QStringLiteral("font-size:%1pt;").arg(font.pointSize());
    out += QStringLiteral("font-style:%1;font-weight:%2;")
               .arg(QLatin1String(style), QLatin1String(font.weight() > QFont::Normal ? "bold" : "normal"));
    return out;
}
