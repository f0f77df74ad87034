/*
 * Keeps two sets of regions: m_folds, the closed ones, and m_markers, those found on the screen
 * for the gutter. The commands and a gutter press change m_folds and then call apply(), which
 * rebuilds the line tables and hands the hidden lines to the editor. Those tables, m_lines and
 * m_foldOnLine, go by a fold's index, so a change to the set of folds needs apply() before they
 * are read again. Edits shift both sets in contentsChanged(), while findMarkers() rebuilds the
 * markers later from a timer.
 */
#include "gui/assist/CodeFolding.h"

#include "gui/editor/HtmlEditor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace {
// How far below the top of the screen regions are looked for: a region
// whose end lies further gets no marker (the commands still find it).
constexpr int kMarkerReach = 128 * 1024;
// Markers are looked for again only once typing has stopped a while; until
// then they move with the edits.
constexpr int kTypingPauseMs = 1500;
// Held Page Down looks for markers when the view comes to rest, not on every screen it passes.
constexpr int kViewRestMs = 50;
constexpr int kTipLines = 12;
} // namespace

CodeFolding::CodeFolding(HtmlEditor *editor) : EditorExtension(editor)
{
    m_markerTimer.setSingleShot(true);
    connect(&m_markerTimer, &QTimer::timeout, this, &CodeFolding::findMarkers);
    connect(editor, &HtmlEditor::contentsChanged, this, &CodeFolding::contentsChanged);
    connect(editor, &HtmlEditor::caretMoved, this, &CodeFolding::caretMoved);
    connect(editor, &HtmlEditor::viewMoved, this, [this] {
        // A running wait longer than the view rest is the typing pause, and it is left alone:
        // typing that scrolls the view 400 ms into the 1500 would otherwise bring the search on
        // after 50.
        if (isEnabled() && !(m_markerTimer.isActive() && m_markerTimer.interval() > kViewRestMs))
            m_markerTimer.start(kViewRestMs);
    });
}

int CodeFolding::gutterColumnWidth() const
{
    return editor()->widget()->fontMetrics().height();
}

QVector<Folding::Region> CodeFolding::folds() const
{
    QVector<Folding::Region> out;
    for (const Folding::Fold &f : m_folds)
        out.append(f.region);
    return out;
}

void CodeFolding::addFolds(const QVector<Folding::Region> &regions)
{
    const QString text = editor()->text();
    for (const Folding::Region &r : regions) {
        const bool known =
            std::any_of(m_folds.cbegin(), m_folds.cend(), [&](const Folding::Fold &f) { return f.region == r; });
        if (!known)
            m_folds.append(Folding::foldOf(text, r));
    }
    apply();
}

void CodeFolding::apply()
{
    HtmlEditor *ed = editor();
    QVector<QPair<int, int>> hidden;
    m_lines.clear();
    m_foldOnLine.clear();
    for (int i = 0; i < m_folds.size(); ++i) {
        const Folding::Fold &f = m_folds[i];
        const int first = ed->lineAt(f.region.start);
        const int last = ed->lineAt(f.region.end - 1);
        m_lines.append({first, last});
        m_foldOnLine.insert(first, i);
        if (last > first)
            hidden.append({first + 1, last});
    }
    m_lineCount = ed->lineCount();
    // A caret left in hidden text goes to the first line of its fold.
    const int caretLine = ed->caretLine();
    for (int i = 0; i < m_lines.size(); ++i) {
        if (caretLine > m_lines[i].first && caretLine <= m_lines[i].second) {
            ed->setCaretPosition(m_folds[i].region.start);
            break;
        }
    }
    ed->setHiddenLines(hidden);
}

void CodeFolding::fold()
{
    const QString text = editor()->text();
    const int caret = editor()->caretPosition();
    QVector<Folding::Region> candidates;
    // Closed regions are left out, so a second call with the caret in place folds the next region
    // around it.
    for (const Folding::Region &r : Folding::regions(text, editor()->fileType())) {
        const bool folded =
            std::any_of(m_folds.cbegin(), m_folds.cend(), [&](const Folding::Fold &f) { return f.region == r; });
        if (!folded)
            candidates.append(r);
    }
    if (const auto r = Folding::innermost(candidates, caret))
        addFolds({*r});
}

void CodeFolding::unfold()
{
    QVector<Folding::Region> folded = folds();
    const auto r = Folding::innermost(folded, editor()->caretPosition());
    if (!r)
        return;
    m_folds.removeIf([&](const Folding::Fold &f) { return f.region == *r; });
    apply();
}

void CodeFolding::foldAll()
{
    addFolds(Folding::foldAll(editor()->text(), editor()->fileType()));
}

void CodeFolding::unfoldAll()
{
    if (m_folds.isEmpty())
        return;
    m_folds.clear();
    apply();
}

void CodeFolding::contentsChanged(int at, int removed, int added)
{
    // No line starts at -1, so findMarkers() cannot take its early return after an edit, even when
    // the view has not moved.
    m_scannedTop = -1;
    if (isEnabled())
        m_markerTimer.start(kTypingPauseMs);
    if (!m_markers.isEmpty()) {
        const int lines = editor()->lineCount();
        const int lineDelta = lines - m_markerLines;
        const int editLine = lineDelta != 0 ? editor()->lineAt(at) : 0;
        QHash<int, Folding::Region> moved;
        for (auto it = m_markers.cbegin(); it != m_markers.cend(); ++it) {
            Folding::Region r = it.value();
            // With 3 characters put in at 50, a region from 60 to 90 becomes 63 to 93, and one
            // from 40 to 90 becomes 40 to 93. The lower limit leaves at least one character in a
            // region whose text was deleted; a region that ends at or before the edit is
            // unchanged.
            if (r.start >= at + removed) {
                r.start += added - removed;
                r.end += added - removed;
            } else if (r.end > at) {
                r.end = qMax(r.start + 1, r.end + added - removed);
            }
            moved.insert(it.key() > editLine ? it.key() + lineDelta : it.key(), r);
        }
        m_markers.swap(moved);
        m_markerLines = lines;
    }
    if (m_folds.isEmpty())
        return;
    const qsizetype before = m_folds.size();
    QVector<Folding::Fold> kept;
    for (Folding::Fold f : std::as_const(m_folds))
        if (Folding::follow(f, at, removed, added))
            kept.append(f);
    // A dropped fold calls for apply() even when the line count is the same, because the indices
    // after it have shifted.
    m_folds.swap(kept);
    // Lines come and go with line breaks only: typing on a line leaves the hidden lines as they are.
    if (m_folds.size() != before || editor()->lineCount() != m_lineCount)
        apply();
}

void CodeFolding::caretMoved()
{
    if (m_folds.isEmpty())
        return;
    const int line = editor()->caretLine();
    QVector<Folding::Fold> kept;
    // Every fold whose hidden lines hold the caret opens in one go, nested ones included; a caret
    // on a fold's first line leaves it closed.
    for (int i = 0; i < m_folds.size(); ++i)
        if (!(line > m_lines[i].first && line <= m_lines[i].second))
            kept.append(m_folds[i]);
    if (kept.size() != m_folds.size()) {
        m_folds.swap(kept);
        apply();
    }
}

void CodeFolding::findMarkers()
{
    if (!isEnabled()) {
        m_markers.clear();
        return;
    }
    HtmlEditor *ed = editor();
    const int top = ed->offsetOfLine(ed->firstVisibleLine());
    const QPair<int, int> shown = ed->visibleRange();
    if (top == m_scannedTop && shown.second <= m_scannedBottom)
        return;
    m_scannedTop = top;
    m_scannedBottom = shown.second;
    m_markers.clear();
    m_markerLines = ed->lineCount();
    // Regions come back with offsets into this stretch, so top is added before they are used: one
    // at 20 with top at 5000 is stored at 5020.
    const QString text = ed->textRange(top, top + kMarkerReach);
    for (const Folding::Region &r : Folding::regions(text, ed->fileType())) {
        // Stopping here counts on the regions coming in order of their start.
        if (top + r.start > shown.second)
            break;
        const int line = ed->lineAt(top + r.start);
        // Where two regions start on one line, the first one found keeps the marker.
        if (!m_markers.contains(line))
            m_markers.insert(line, {top + r.start, top + r.end});
    }
    ed->refreshGutter();
}

void CodeFolding::paintGutter(QPainter &painter, const QRect &cell, int line)
{
    HtmlEditor *ed = editor();
    const bool folded = m_foldOnLine.contains(line);
    if (!folded && !m_markers.contains(line))
        return;
    const QPalette &pal = ed->widget()->palette();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pal.color(folded ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QPointF c = QRectF(cell).center();
    const qreal s = cell.height() / 4.0;
    QPainterPath p;
    if (folded) { // pointing right: there is more
        p.moveTo(c.x() - s / 2, c.y() - s);
        p.lineTo(c.x() + s / 2 + 1, c.y());
        p.lineTo(c.x() - s / 2, c.y() + s);
    } else { // pointing down: open
        p.moveTo(c.x() - s, c.y() - s / 2);
        p.lineTo(c.x() + s, c.y() - s / 2);
        p.lineTo(c.x(), c.y() + s / 2 + 1);
    }
    p.closeSubpath();
    painter.drawPath(p);
    painter.restore();
}

bool CodeFolding::gutterPressed(int line)
{
    if (const auto folded = m_foldOnLine.constFind(line); folded != m_foldOnLine.cend()) {
        // When two folds start on one line the table holds the later one, so this press opens that
        // fold and the next press the other.
        m_folds.remove(*folded);
        apply();
        return true;
    }
    const auto marker = m_markers.constFind(line);
    if (marker == m_markers.cend())
        return false;
    addFolds({*marker});
    return true;
}

void CodeFolding::paint(QPainter &painter, int first, int last)
{
    HtmlEditor *ed = editor();
    const QFontMetrics fm = ed->widget()->fontMetrics();
    const QString dots = QStringLiteral("\u2026");
    const int firstLine = ed->lineAt(first);
    const int lastLine = ed->lineAt(last);
    for (int i = 0; i < m_folds.size(); ++i) {
        if (m_lines[i].first < firstLine || m_lines[i].first > lastLine)
            continue;
        const Folding::Fold &f = m_folds[i];
        const int end = editor()->lineEndOf(f.region.start);
        if (end < first || end > last)
            continue;
        const QRect at = ed->characterRect(end);
        const QRect box(at.left() + fm.horizontalAdvance(QLatin1Char(' ')), at.top() + 1,
                        fm.horizontalAdvance(dots) + 8, at.height() - 2);
        painter.save();
        painter.setPen(ed->widget()->palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, dots);
        painter.restore();
    }
}

QString CodeFolding::toolTip(int offset)
{
    const auto folded = m_foldOnLine.constFind(editor()->lineAt(offset));
    if (folded != m_foldOnLine.cend()) {
        const Folding::Fold &f = m_folds[*folded];
        const int end = editor()->lineEndOf(f.region.start);
        // Only the offset at the line's end, beside which paint() draws its box, gets a tip.
        if (offset != end)
            return QString();
        // The hidden text's first lines.
        const QString hidden = editor()->textRange(end + 1, qMin(f.region.end, end + 4000));
        QStringList lines = hidden.split(QLatin1Char('\n'));
        if (lines.size() > kTipLines) {
            lines = lines.mid(0, kTipLines);
            lines << QStringLiteral("\u2026");
        }
        return lines.join(QLatin1Char('\n'));
    }
    return QString();
}

void CodeFolding::enabledChanged(bool on)
{
    m_scannedTop = -1;
    // With no folds left, apply() hands over an empty list and the hidden lines show again. A
    // timer still running finds the extension off, as findMarkers() checks that itself.
    if (!on) {
        m_folds.clear();
        m_markers.clear();
        apply();
    } else {
        m_markerTimer.start(0);
    }
    editor()->refreshGutter();
}

void CodeFolding::fileTypeChanged()
{
    // Another language has other regions.
    m_scannedTop = -1;
    m_folds.clear();
    apply();
    // Zero puts the search off until control is back in the event loop.
    m_markerTimer.start(0);
}
