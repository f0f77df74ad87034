/*
 * Turns the editor's offsets into widget positions and back, since the two differ once long lines
 * are cut into pieces. Text passes through the free toWidget() on its way in and toLf() on its way
 * out, while LongLines converts positions and does the inserting and removing. Edits are wrapped
 * in edit blocks, so each undoes as one step. A handler on the document's contentsChange compares
 * the length with m_knownLength to report changes as contentsChanged; loadText silences it and
 * reports the change itself.
 */
#include "gui/editor/HtmlEditor.h"

#include "gui/editor/EditorAccessible.h"

#include "gui/editor/EditorExtension.h"
#include "gui/editor/EditorWidget.h"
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

namespace {

// One set for all editors, built on first use, so a shortcut may be reserved before any editor
// exists. Each entry is a key and its modifiers combined in one int.
QSet<int> &reservedKeys()
{
    static QSet<int> keys;
    return keys;
}

// The text widget uses U+2029 for its own line breaks and U+FDD0/U+FDD1 to
// mark frames, so those characters of a page would turn into breaks or be
// lost.  Inside the widget they stand as three other noncharacters, which no
// page uses for interchange, one for one, so offsets stay the same.
constexpr char16_t kStandIns[][2] = {{0x2029, 0xFDD2}, {0xFDD0, 0xFDD3}, {0xFDD1, 0xFDD4}};

QString toWidget(QString s)
{
    // Pieces of long lines are split at LF only: a CR left in would become a
    // second line break there.
    if (s.contains(QLatin1Char('\r'))) {
        // The pair goes first: were lone CRs replaced before it, "a\r\nb" would become "a\n\nb"
        // and gain a line.
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    for (const auto &pair : kStandIns)
        s.replace(QChar(pair[0]), QChar(pair[1]));
    return s;
}

// The widget reports its line breaks as U+2029; the rest of the editor speaks LF.
QString toLf(QString s)
{
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    for (const auto &pair : kStandIns)
        s.replace(QChar(pair[1]), QChar(pair[0]));
    return s;
}

} // namespace

// The accessible interface is asked for while the widget is made: the factory must be there first.
HtmlEditor::HtmlEditor(QWidget *parent)
    : QObject(parent), m_widget((EditorAccessible::install(), new EditorWidget(this, parent)))
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_widget->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_widget->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(m_widget, &QPlainTextEdit::textChanged, this, &HtmlEditor::textChanged);
    connect(m_widget, &QPlainTextEdit::cursorPositionChanged, this, &HtmlEditor::caretMoved);
    // A nonzero dy means the view scrolled; with zero only an area is to be repainted, which moves
    // nothing.
    connect(m_widget, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy != 0)
            Q_EMIT viewMoved();
    });
    connect(m_widget->verticalScrollBar(), &QScrollBar::rangeChanged, this, &HtmlEditor::viewMoved);
    // Widget positions become document offsets; the pieces of long lines and
    // the colouring's restyling are no edits of the text.
    connect(m_widget->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        const LongLines *lines = m_widget->longLines();
        if (m_loading || m_widget->colorizer()->isApplying() || lines->cutting())
            return;
        const int now = lines->documentLength();
        const int at = lines->toDocument(position);
        const int docAdded = qMax(0, lines->toDocument(position + added) - at);
        // The removed count is worked out from lengths, because the signal's own count is in
        // widget characters. When 2 characters of a 100-character text give way to 3, now is 101
        // and docAdded 3, so 3 - (101 - 100) = 2 were removed. This holds only while m_knownLength
        // is the length before the change, so whatever bypasses this handler and alters the length
        // must set it, as loadText does.
        const int docRemoved = qMax(0, docAdded - (now - m_knownLength));
        m_knownLength = now;
        if (docAdded || docRemoved)
            Q_EMIT contentsChanged(at, docRemoved, docAdded);
    });
}

HtmlEditor::~HtmlEditor()
{
    // The pointer is a QPointer, so it is null here when the widget's parent has already deleted
    // it.
    if (!m_widget)
        return;
    m_widget->ownerGone();
    // A widget nobody placed is the adapter's alone.
    if (!m_widget->parent())
        delete m_widget;
}

QWidget *HtmlEditor::widget() const
{
    return m_widget;
}

QString HtmlEditor::text() const
{
    LongLines *lines = m_widget->longLines();
    if (!lines->any())
        return toLf(m_widget->document()->toRawText());
    // characterCount() includes the separator that ends the last block, 1 even for an empty
    // document, so the last position is one less.
    return toLf(lines->text(0, m_widget->document()->characterCount() - 1));
}

void HtmlEditor::setText(const QString &text)
{
    QTextCursor c(m_widget->document());
    // Removal and insertion share one block; otherwise undo would stop halfway at an empty text.
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    m_widget->longLines()->removeSelection(c);
    m_widget->longLines()->insert(c, toWidget(text));
    c.endEditBlock();
    m_widget->setTextCursor(c);
}

void HtmlEditor::loadText(const QString &text)
{
    QVector<int> pieces;
    // The pieces are marked after the widget takes the text; only then do offsets hold.
    const int before = m_knownLength;
    // The handler in the constructor would measure a text whose pieces are not yet marked. It
    // stays quiet until they are, and then one signal covers the whole swap: a 5-character text
    // replaced by 8 is reported as (0, 5, 8).
    m_loading = true;
    m_widget->setPlainText(LongLines::inPieces(toWidget(text), &pieces));
    m_widget->longLines()->markPieces(pieces);
    m_loading = false;
    m_knownLength = length();
    Q_EMIT contentsChanged(0, before, m_knownLength);
}

int HtmlEditor::length() const
{
    return m_widget->longLines()->documentLength();
}

QString HtmlEditor::selectedText() const
{
    const QTextCursor c = m_widget->textCursor();
    return toLf(m_widget->longLines()->text(c.selectionStart(), c.selectionEnd()));
}

void HtmlEditor::setSelectedText(const QString &text)
{
    QTextCursor c = m_widget->textCursor();
    c.beginEditBlock();
    m_widget->longLines()->removeSelection(c);
    m_widget->longLines()->insert(c, toWidget(text));
    c.endEditBlock();
    m_widget->setTextCursor(c);
}

int HtmlEditor::selectionStart() const
{
    return m_widget->longLines()->toDocument(m_widget->textCursor().selectionStart());
}

// Moving the cursor without KeepAnchor drops the selection, so the start has to be set before the
// length.
void HtmlEditor::setSelectionStart(int start)
{
    QTextCursor c = m_widget->textCursor();
    c.setPosition(m_widget->longLines()->toWidget(qBound(0, start, length())));
    m_widget->setTextCursor(c);
}

// Both ends are converted before subtracting, so breaks between the pieces of a long line are not
// counted.
int HtmlEditor::selectionLength() const
{
    const QTextCursor c = m_widget->textCursor();
    const LongLines *lines = m_widget->longLines();
    return lines->toDocument(c.selectionEnd()) - lines->toDocument(c.selectionStart());
}

void HtmlEditor::setSelectionLength(int len)
{
    const int start = selectionStart();
    select(start, start + qMax(0, len));
}

// The anchor goes to start and the caret to end. With end before start the selection runs
// backwards, and selectionStart() then gives the smaller offset.
void HtmlEditor::select(int start, int end)
{
    const int n = length();
    const LongLines *lines = m_widget->longLines();
    QTextCursor c = m_widget->textCursor();
    c.setPosition(lines->toWidget(qBound(0, start, n)));
    c.setPosition(lines->toWidget(qBound(0, end, n)), QTextCursor::KeepAnchor);
    m_widget->setTextCursor(c);
}

QFont HtmlEditor::font() const
{
    return m_widget->font();
}

void HtmlEditor::setFont(const QFont &font)
{
    // The tab distance is in pixels of this font, so it must be worked out again with each font
    // change.
    m_widget->setFont(font);
    // Eight columns of the screen font, so columns line up as block selection counts them.
    m_widget->setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
}

void HtmlEditor::setWordWrap(bool wrap)
{
    m_widget->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool HtmlEditor::wordWrap() const
{
    return m_widget->lineWrapMode() != QPlainTextEdit::NoWrap;
}

bool HtmlEditor::overwriteMode() const
{
    return m_widget->overwriteMode();
}

void HtmlEditor::setFocus()
{
    m_widget->setFocus(Qt::OtherFocusReason);
}

void HtmlEditor::queueKeystroke(const QKeySequence &keys)
{
    setFocus();
    if (keys.isEmpty())
        return;
    // Only the first chord of a sequence is sent. The events must be on the heap, as the event
    // queue deletes them once delivered.
    const QKeyCombination combo = keys[0];
    QCoreApplication::postEvent(m_widget, new QKeyEvent(QEvent::KeyPress, combo.key(), combo.keyboardModifiers()));
    QCoreApplication::postEvent(m_widget, new QKeyEvent(QEvent::KeyRelease, combo.key(), combo.keyboardModifiers()));
}

bool HtmlEditor::hasFocus() const
{
    return m_widget->hasFocus();
}

bool HtmlEditor::isReservedShortcut(const QKeyEvent *e)
{
    // Other modifier bits, such as the keypad's, are masked off, or Enter on the keypad would not
    // match a reserved Ctrl+Enter. What is left has the form toCombined() gives: Ctrl+S is
    // 0x04000000 | 0x53.
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return reservedKeys().contains(int(mods) | e->key());
}

void HtmlEditor::reserveShortcut(const QKeySequence &keys)
{
    // Only the first chord counts, and nothing takes a key out again, so it stays reserved while
    // the program runs.
    if (!keys.isEmpty())
        reservedKeys().insert(keys[0].toCombined());
}

void HtmlEditor::setSyntaxColors(bool on)
{
    m_widget->colorizer()->setEnabled(on);
    // Colours are laid on as lines are painted, so the change shows only after a repaint.
    m_widget->viewport()->update();
}

bool HtmlEditor::syntaxColors() const
{
    return m_widget->colorizer()->isEnabled();
}

void HtmlEditor::setLineNumbers(bool on)
{
    m_widget->setLineNumbersShown(on);
}

bool HtmlEditor::lineNumbers() const
{
    return m_widget->lineNumbersShown();
}

int HtmlEditor::lineCount() const
{
    return m_widget->longLines()->lineCount();
}

int HtmlEditor::caretLine() const
{
    return m_widget->lineNumberOf(m_widget->textCursor().block());
}

int HtmlEditor::caretColumn() const
{
    const LongLines *lines = m_widget->longLines();
    const QTextCursor c = m_widget->textCursor();
    if (!lines->any())
        return c.positionInBlock() + 1;
    // The caret's block may be a later piece of its line, so the column is measured from the
    // line's first piece. Five characters into the second piece, after a first one of 1000, is
    // column 1006.
    return lines->toDocument(c.position()) - lines->toDocument(lines->lineStart(c.block()).position()) + 1;
}

void HtmlEditor::goToLine(int line)
{
    const QTextBlock block = m_widget->longLines()->blockOfLine(qBound(1, line, lineCount()));
    QTextCursor c(block);
    m_widget->setTextCursor(c);
    m_widget->centerCursor();
    setFocus();
}

int HtmlEditor::firstVisibleLine() const
{
    return m_widget->longLines()->lineOf(m_widget->topBlock()) - 1;
}

void HtmlEditor::setFirstVisibleLine(int line)
{
    const QTextBlock block = m_widget->longLines()->blockOfLine(qBound(1, line + 1, lineCount()));
    m_widget->verticalScrollBar()->setValue(block.blockNumber());
}

// A line out of range is clamped, so one past the end gives the start of the last line.
int HtmlEditor::offsetOfLine(int line) const
{
    const QTextBlock block = m_widget->longLines()->blockOfLine(qBound(1, line, lineCount()));
    return m_widget->longLines()->toDocument(block.position());
}

int HtmlEditor::caretPosition() const
{
    return m_widget->longLines()->toDocument(m_widget->textCursor().position());
}

void HtmlEditor::setCaretPosition(int at)
{
    QTextCursor c = m_widget->textCursor();
    c.setPosition(m_widget->longLines()->toWidget(qBound(0, at, length())));
    m_widget->setTextCursor(c);
}

QString HtmlEditor::textRange(int from, int to) const
{
    const LongLines *lines = m_widget->longLines();
    const int n = length();
    from = qBound(0, from, n);
    // A range that ends before it starts becomes empty: from 5 to 2 gives no text.
    to = qBound(from, to, n);
    if (from == to)
        return QString();
    return toLf(lines->text(lines->toWidget(from), lines->toWidget(to)));
}

void HtmlEditor::replaceRanges(const QVector<Replacement> &replacements, bool joinPrevious)
{
    if (replacements.isEmpty())
        return;
    LongLines *lines = m_widget->longLines();
    // Undo puts the caret where the cursor stood when the step began: at the edit, not the page's start.
    QTextCursor c(m_widget->document());
    c.setPosition(lines->toWidget(qBound(0, replacements.first().from, length())));
    if (joinPrevious)
        c.joinPreviousEditBlock();
    else
        c.beginEditBlock();
    for (const Replacement &r : replacements) {
        // Length and positions are taken afresh each time, as the replacement before may have
        // changed both. Offsets not yet used hold only if the list runs from last to first: in
        // "a<b<c", putting "&lt;" at offset 1 first would move the second "<" from 3 to 6.
        const int n = length();
        const int from = qBound(0, r.from, n);
        c.setPosition(lines->toWidget(from));
        c.setPosition(lines->toWidget(qBound(from, r.to, n)), QTextCursor::KeepAnchor);
        lines->removeSelection(c);
        lines->insert(c, toWidget(r.text));
    }
    c.endEditBlock();
}

int HtmlEditor::lineEndOf(int at) const
{
    const int line = lineAt(at);
    // The last line is handled apart because offsetOfLine clamps and would give that line's own
    // start. In "ab\ncd", offset 1 gives 3 - 1 = 2, the line break, and offset 4 gives the length,
    // 5.
    return line >= lineCount() ? length() : offsetOfLine(line + 1) - 1;
}

int HtmlEditor::lineStartOf(int at) const
{
    const LongLines *lines = m_widget->longLines();
    const QTextBlock block = m_widget->document()->findBlock(lines->toWidget(qBound(0, at, length())));
    // The block found may be a middle piece of a long line; lineStart goes back to its first.
    return lines->toDocument(lines->lineStart(block).position());
}

void HtmlEditor::replaceRange(int from, int to, const QString &text, int caretAt, bool joinPrevious)
{
    // Clamped before the edit, while length() still describes the text that from refers to.
    // caretAt, in contrast, is an offset in the text after the change.
    const int at = qBound(0, from, length());
    replaceRanges({{from, to, text}}, joinPrevious);
    if (caretAt < 0)
        setCaretPosition(at + int(text.size()));
    else
        setCaretPosition(caretAt);
    m_widget->ensureCursorVisible();
}
