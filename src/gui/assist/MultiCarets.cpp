/*
 * Edits at several carets at once while the editor's widget knows only one. Keys and mouse events
 * change the caret set, which turns each edit into a list of replacements; these go to the editor
 * in one call, and the primary caret is then selected in the widget. The other carets and their
 * selections exist only in the set and are painted over the text. Caret moves made here run under
 * m_applying; a move from elsewhere brings the set back to one caret. Offsets are the document's,
 * except while the set is shifted to work on a window of text.
 */
#include "gui/assist/MultiCarets.h"

#include "core/assist/AutoClose.h"
#include "core/assist/MarkupContext.h"
#include "gui/assist/PairedTagRename.h"
#include "gui/assist/TagAutoClose.h"
#include "gui/editor/HtmlEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

// Sorts edits by falling offset, so that making one leaves the offsets of those still to come
// valid: with edits at 10 and 40, the one at 40 goes first and 10 still means the same place.
// partnersOf() relies on this order too.
void lastFirst(QVector<Carets::Edit> &edits)
{
    std::sort(edits.begin(), edits.end(), [](const Carets::Edit &a, const Carets::Edit &b) { return a.from > b.from; });
}

} // namespace

MultiCarets::MultiCarets(HtmlEditor *editor) : EditorExtension(editor)
{
    // Anything else that moves the caret (a click, a command) goes back to one caret.
    connect(editor, &HtmlEditor::caretMoved, this, [this] {
        // The moves that apply() and show() cause themselves arrive here as well; without this
        // test each edit would throw away the carets it had just placed.
        if (m_applying)
            return;
        m_blockAnchorLine = 0;
        if (m_carets.count() > 1)
            clear();
        else
            m_carets = Carets(); // the next command starts from the widget's caret afresh
    });
}

void MultiCarets::enabledChanged(bool on)
{
    if (!on)
        clear();
}

// Brings the set in line with the widget before a command. With several carets the set already
// leads and the widget is only its mirror, so nothing is read.
void MultiCarets::takeWidgetCaret()
{
    if (m_carets.count() > 1)
        return;
    HtmlEditor *ed = editor();
    const int caret = ed->caretPosition();
    const int start = ed->selectionStart();
    // The widget gives a start and a length, not a direction. For a selection of 5 to 9, a caret
    // at 5 puts the anchor at 5 + 4 = 9, and a caret at 9 puts it at 5.
    const int anchor = start == caret ? start + ed->selectionLength() : start;
    // The same caret as the last command left keeps how it was chosen (a whole word).
    if (m_carets.primary() == Carets::Caret{anchor, caret})
        return;
    m_carets = Carets({anchor, caret});
    stopTyping();
}

// Ends the run of typing: the next typed character starts an undo step of its own, and the tag
// pairs remembered from the run are looked up afresh.
void MultiCarets::stopTyping()
{
    m_typing = false;
    m_pairs.clear();
}

void MultiCarets::clear()
{
    if (m_carets.count() <= 1)
        return;
    // Has to come before the signal below: the handler in the constructor calls clear() again for
    // as long as more than one caret is left.
    m_carets.keepPrimary();
    stopTyping();
    editor()->repaintText();
    Q_EMIT editor()->caretMoved();
}

QString MultiCarets::window(int *base) const
{
    HtmlEditor *ed = editor();
    const int firstLine = ed->lineAt(m_carets.all().first().from());
    const int lastLine = ed->lineAt(m_carets.all().last().to());
    *base = ed->offsetOfLine(qMax(1, firstLine - 1));
    const int end = lastLine + 2 > ed->lineCount() ? ed->length() : ed->offsetOfLine(lastLine + 2);
    return ed->textRange(*base, end);
}

// Makes the edits in the document. The set must already stand where its own edits leave it;
// partners are the extra edits at paired tag names, given in offsets from before any edit.
void MultiCarets::apply(const QVector<Carets::Edit> &edits, bool typing, const QVector<Carets::Edit> &partners)
{
    HtmlEditor *ed = editor();
    m_applying = true;
    // Typing on at the same carets is one undo step, as typing at one caret is.
    const bool join = typing && m_typing;
    // Set only after join has been worked out, which needs the value the previous edit left. An
    // edit that is not typing therefore also keeps the next character out of its undo step.
    m_typing = typing;
    QVector<Carets::Edit> all = edits + partners;
    lastFirst(all);
    QVector<HtmlEditor::Replacement> replacements;
    replacements.reserve(all.size());
    for (const Carets::Edit &e : std::as_const(all))
        replacements.append({e.from, e.to, e.text});
    ed->replaceRanges(replacements, join);
    if (!partners.isEmpty()) {
        // The carets already stand where their own edits leave them; the partners' edits come after those.
        QVector<Carets::Edit> moved;
        for (const Carets::Edit &p : partners) {
            // A partner's offset dates from before the carets' own edits, so it is carried past
            // them first: with one character inserted at 3, a partner at 20 to 23 becomes 21 to
            // 24. Its length stays, as partnersOf() drops partners that touch an own edit.
            const int from = Carets::mapped(p.from, edits);
            moved.append({from, from + (p.to - p.from), p.text});
        }
        m_carets.follow(moved);
    }
    m_applying = false;
    show();
}

// Finds, for each edit inside a tag's name, the edit that renames the other tag of the pair. The
// edits must come last first, since the last entry is taken as the lowest offset and the first as
// the highest. Each partner returned has its session at the same index in pairs.
QVector<Carets::Edit> MultiCarets::partnersOf(const QVector<Carets::Edit> &edits,
                                              QVector<PairedRename::Session> *pairs) const
{
    const PairedTagRename *rename = editor()->extension<PairedTagRename>();
    if (!rename || !rename->isEnabled())
        return {};
    if (edits.isEmpty())
        return {};
    // Last first.  One read around all the edits serves most names' partners;
    // a wider one is read only for a name whose partner is further away.
    int origin = 0;
    const QString window = rename->windowFor(edits.last().from, edits.first().to, PairedTagRename::kNear, &origin);
    QString far;
    int farOrigin = 0;
    QVector<Carets::Edit> partners;
    // Both ends count, so ranges that merely meet are touching: 3 to 5 and 5 to 7 share offset 5.
    const auto touches = [](const Carets::Edit &a, const Carets::Edit &b) { return a.from <= b.to && b.from <= a.to; };
    for (const Carets::Edit &e : edits) {
        std::optional<PairedRename::Session> kept;
        // A pair remembered from the previous key is used again when the edit lies within its
        // name, and the test for standing in a tag's name is then skipped.
        for (const PairedRename::Session &s : m_pairs)
            if (s.nameStart <= e.from && e.to <= s.nameStart + s.nameLength)
                kept = s;
        if (!kept && !PairedTagRename::inTagName(window, origin, e.to))
            continue;
        PairedRename::Session pair;
        auto p = rename->partnerOf(window, origin, PairedTagRename::kNear, e.from, e.to, e.text, kept, &pair);
        // The wide read happens at most for names whose pair was not found nearby, and its text is
        // kept for the remaining edits.
        if (!p && pair.nameStart < 0) {
            if (far.isEmpty())
                far = rename->windowFor(edits.last().from, edits.first().to, PairedTagRename::kFar, &farOrigin);
            p = rename->partnerOf(far, farOrigin, PairedTagRename::kFar, e.from, e.to, e.text, kept, &pair);
        }
        if (!p)
            continue;
        const Carets::Edit partner{p->start, p->start + p->length, p->text};
        // A partner that a caret edits itself (both names selected) is renamed by that caret, never twice.
        if (std::any_of(edits.cbegin(), edits.cend(), [&](const Carets::Edit &o) { return touches(o, partner); })
            || std::any_of(partners.cbegin(), partners.cend(),
                           [&](const Carets::Edit &o) { return touches(o, partner); }))
            continue;
        partners.append(partner);
        pairs->append(pair);
    }
    return partners;
}

// Applies the carets' edits together with the renames of paired tags, and carries the pairs'
// offsets forward so that the next key can use them without a new search.
void MultiCarets::edit(const QVector<Carets::Edit> &edits, bool typing)
{
    QVector<PairedRename::Session> pairs;
    QVector<Carets::Edit> partners = partnersOf(edits, &pairs);
    // Where each renamed pair stands once all the edits are made.
    QVector<Carets::Edit> all = edits + partners;
    lastFirst(all);
    for (int i = 0; i < pairs.size(); ++i) {
        PairedRename::Session &s = pairs[i];
        // Pairs are still in offsets from before the edits here, as the edits are, so this search
        // must come before the name's start and length are updated.
        const auto own = std::find_if(edits.cbegin(), edits.cend(), [&](const Carets::Edit &e) {
            return s.nameStart <= e.from && e.to <= s.nameStart + s.nameLength;
        });
        if (own == edits.cend()) {
            s.nameStart = -1; // kept for nothing: a later key looks the pair up afresh
            continue;
        }
        // The length changes by what went in less what went out: a name of 3 with 2 characters
        // replaced by 1 becomes 3 + 1 - 2 = 2.
        s.nameLength += int(own->text.size()) - (own->to - own->from);
        // Mapped through own and partner edits together, because either kind may lie ahead of the
        // name and push it along.
        s.nameStart = Carets::mapped(s.nameStart, all);
        s.partnerStart = Carets::mapped(s.partnerStart, all);
        s.partnerLength = int(partners[i].text.size());
    }
    // Sorted only now: the loop above needs partners[i] to belong to pairs[i].
    lastFirst(partners);
    apply(edits, typing, partners);
    // Replaced as a whole, so a pair that this edit did not rename is forgotten.
    m_pairs = pairs;
}

// Lets a command replace text around each caret, also when there is just the widget's own. When
// nothing results, the document is left alone and no undo step is made.
void MultiCarets::replaceAtEach(const QVector<Carets::Edit> &edits, const QVector<int> &landing)
{
    takeWidgetCaret();
    const QVector<Carets::Edit> made = m_carets.replaceAt(edits, landing);
    if (!made.isEmpty())
        apply(made);
}

namespace {

// The text around the carets as closing tags see it, each caret in turn;
// what they put in is noted, not inserted.
class NotingSurface : public AutoClose::Surface
{
public:
    // base is the document offset of the text's first character. The text is held by reference and
    // must outlive the surface.
    NotingSurface(const QString &text, int base, int caret) : m_text(text), m_base(base), m_caret(caret) {}
    int caret() const override { return m_caret; }
    void setCaret(int at) override { m_caret = at; }
    QString before(int n) const override
    {
        // Near the window's start fewer than n characters are there: with base 100, the caret at
        // 103 and n = 10, at is 3 and the first 3 characters are returned.
        const int at = m_caret - m_base;
        return m_text.mid(qMax(0, at - n), qMin(n, at));
    }
    QString after(int n) const override { return m_text.mid(m_caret - m_base, n); }
    void insertAhead(const QString &text) override
    {
        inserted += text;
        ahead = true;
    }
    void type(const QString &text) override
    {
        inserted += text;
        ahead = false;
    }
    QString inserted;
    bool ahead = true;

private:
    const QString &m_text;
    int m_base;
    int m_caret;
};

} // namespace

// Runs after the typed character is in the text and the carets stand behind it. All carets are
// judged against the same unchanged read, and what they need is inserted in one go, so no caret's
// closing tag shifts the offsets of the next.
void MultiCarets::closeTags(QChar typed)
{
    HtmlEditor *ed = editor();
    TagAutoClose *tags = ed->extension<TagAutoClose>();
    if (!tags || !tags->isEnabled())
        return;
    // One read from before the first caret to just after the last, as far back as the aid looks.
    const int base = qMax(0, m_carets.all().first().position - MarkupContext::kLookBack);
    const QString text = ed->textRange(base, m_carets.all().last().position + 256);
    QStringList texts;
    QVector<bool> ahead;
    bool any = false;
    for (const Carets::Caret &c : m_carets.all()) {
        NotingSurface s(text, base, c.position);
        AutoClose close;
        close.setVoidElements(ed->fileType() != FileType::Type::Xml);
        // Inside a PHP block a ">" belongs to code, as in $a->b, and must not close a tag.
        const bool php = ed->fileType() == FileType::Type::Php
                         && MarkupContext::inPhpBlock(QStringView(text).left(c.position - base), -1);
        if (!php)
            close.afterTyped(typed, s);
        // An entry is added even when nothing is to be inserted, because the lists are matched to
        // the carets by position.
        texts << s.inserted;
        ahead << s.ahead;
        any = any || !s.inserted.isEmpty();
    }
    // Passed as typing, so that the closing tags join the undo step of the character that caused
    // them.
    if (any)
        apply(m_carets.insertEach(texts, ahead), true);
}

// Hands the primary caret to the widget and has the rest repainted. m_applying is held over both
// the selection and the signal, or the set would collapse.
void MultiCarets::show()
{
    HtmlEditor *ed = editor();
    const Carets::Caret &p = m_carets.primary();
    m_applying = true;
    ed->select(p.anchor, p.position);
    ed->repaintText();
    // The status bar shows the count even when the primary caret stays.
    Q_EMIT ed->caretMoved();
    m_applying = false;
}

void MultiCarets::moveAll(Carets::Move move, bool select)
{
    stopTyping();
    int base = 0;
    const QString text = window(&base);
    m_carets.shift(-base);
    m_carets.move(text, move, select);
    m_carets.shift(base);
    show();
}

void MultiCarets::addVertical(bool above)
{
    stopTyping();
    // Must come before window(), which reads the lines of the carets in the set.
    takeWidgetCaret();
    int base = 0;
    const QString text = window(&base);
    m_carets.shift(-base);
    m_carets.addVertical(text, above);
    m_carets.shift(base);
    show();
}

void MultiCarets::selectNextOccurrence()
{
    takeWidgetCaret();
    // The next match may be anywhere, so the whole text is searched and the offsets need no
    // shifting.
    m_carets.addNextOccurrence(editor()->text());
    show();
}

void MultiCarets::selectAllOccurrences()
{
    takeWidgetCaret();
    m_carets.addAllOccurrences(editor()->text());
    show();
}

void MultiCarets::setBlockSelection(bool on)
{
    m_block = on;
    // Lines count from 1, so 0 stands for no block begun; the next Shift+arrow then anchors one at
    // the caret.
    m_blockAnchorLine = 0;
}

bool MultiCarets::blockKey(QKeyEvent *event)
{
    // Arrow keys can carry the keypad modifier, as they do on macOS, and would otherwise fail the
    // comparison with plain Shift.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods != Qt::ShiftModifier
        || (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    HtmlEditor *ed = editor();
    if (m_blockAnchorLine == 0) {
        const int caret = ed->caretPosition();
        const int line = ed->lineAt(caret);
        const int start = ed->offsetOfLine(line);
        m_blockAnchorLine = m_blockLine = line;
        m_blockAnchorColumn = m_blockColumn = Carets::columnOf(ed->textRange(start, caret), caret - start);
    }
    if (key == Qt::Key_Left)
        m_blockColumn = qMax(0, m_blockColumn - 1);
    else if (key == Qt::Key_Right)
        ++m_blockColumn;
    else if (key == Qt::Key_Up)
        m_blockLine = qMax(1, m_blockLine - 1);
    else
        m_blockLine = qMin(ed->lineCount(), m_blockLine + 1);
    drawBlock();
    return true;
}

void MultiCarets::drawBlock()
{
    HtmlEditor *ed = editor();
    const int top = qMin(m_blockAnchorLine, m_blockLine);
    const int bottom = qMax(m_blockAnchorLine, m_blockLine);
    const int base = ed->offsetOfLine(top);
    const int end = bottom >= ed->lineCount() ? ed->length() : ed->offsetOfLine(bottom + 1);
    const QString text = ed->textRange(base, end);
    m_carets.setBlock(text, ed->offsetOfLine(m_blockAnchorLine) - base, m_blockAnchorColumn,
                      ed->offsetOfLine(m_blockLine) - base, m_blockColumn);
    m_carets.shift(base);
    stopTyping();
    const int anchorLine = m_blockAnchorLine;
    show();
    m_blockAnchorLine = anchorLine;
}

bool MultiCarets::mouse(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton
        && event->modifiers() == Qt::ControlModifier) {
        // A click on a caret takes it away, elsewhere it adds one; the others stay where they are.
        const int at = editor()->offsetAt(event->position().toPoint());
        // Takes in the caret the widget already has, so that the first Ctrl+click adds a second
        // one instead of replacing it.
        takeWidgetCaret();
        if (!m_carets.removeAt(at))
            m_carets.add({at, at});
        stopTyping();
        // Remembered so that the matching release is swallowed too and the widget does not get a
        // release without its press.
        m_ctrlClick = true;
        editor()->setFocus();
        show();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && m_ctrlClick) {
        m_ctrlClick = false;
        return true;
    }
    // Both are asked because a move reports the held button only in buttons(), while a release
    // reports it only in button().
    if (!m_block || !(event->buttons() & Qt::LeftButton || event->button() == Qt::LeftButton))
        return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        // The release is consumed only when the drag began here.
        const bool was = m_dragging;
        m_dragging = false;
        return was;
    }
    if (event->type() == QEvent::MouseButtonPress && event->modifiers() != Qt::NoModifier)
        return false;
    if (event->type() == QEvent::MouseMove && !m_dragging)
        return false;
    // The line under the pointer, and the screen column even past a short line's end.
    HtmlEditor *ed = editor();
    const QPoint at = event->position().toPoint();
    const int line = ed->lineAt(ed->offsetAt(at));
    const int left = ed->characterRect(ed->offsetOfLine(line)).left();
    const qreal width = ed->widget()->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    // A column is as wide as a space: with the line's left edge at 40, a width of 8 and the
    // pointer at 90, 50 / 8 = 6.25 gives column 6. Left of the text it is 0.
    const int column = qMax(0, qRound((at.x() - left) / width));
    if (event->type() == QEvent::MouseButtonPress) {
        m_dragging = true;
        ed->setFocus();
        m_blockAnchorLine = m_blockLine = line;
        m_blockAnchorColumn = m_blockColumn = column;
    } else {
        m_blockLine = line;
        m_blockColumn = column;
    }
    drawBlock();
    return true;
}

// Returns true for a key dealt with here and false to leave it to the editor. Block keys are tried
// before the caret count, since a block can start from a single caret.
bool MultiCarets::keyPress(QKeyEvent *event)
{
    if (m_block && blockKey(event))
        return true;
    if (m_carets.count() <= 1)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const Qt::KeyboardModifiers plain = mods & ~Qt::ShiftModifier;
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        clear();
        return true;
    }
    if (plain == Qt::NoModifier || plain == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
            moveAll(ctrl ? Carets::Move::WordLeft : Carets::Move::Left, shift);
            return true;
        case Qt::Key_Right:
            moveAll(ctrl ? Carets::Move::WordRight : Carets::Move::Right, shift);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (ctrl)
                break;
            moveAll(event->key() == Qt::Key_Up ? Carets::Move::Up : Carets::Move::Down, shift);
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (ctrl)
                break;
            moveAll(event->key() == Qt::Key_Home ? Carets::Move::LineStart : Carets::Move::LineEnd, shift);
            return true;
        default:
            break;
        }
    }
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
        switch (event->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete: {
            int base = 0;
            const QString text = window(&base);
            m_carets.shift(-base);
            // Erasing looks at the text, so it works in the window's offsets, and its edits have
            // to be moved back by base like the carets. The edits from insert() need no such step.
            QVector<Carets::Edit> edits = m_carets.erase(text, event->key() == Qt::Key_Backspace);
            m_carets.shift(base);
            for (Carets::Edit &e : edits) {
                e.from += base;
                e.to += base;
            }
            // Goes through edit() so that paired tag names follow, and not as typing, so each
            // press is its own undo step.
            edit(edits, false);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            apply(m_carets.insert(QStringLiteral("\n")));
            return true;
        case Qt::Key_Tab:
            apply(m_carets.insert(QStringLiteral("\t")));
            return true;
        default:
            break;
        }
    }
    if (mods == Qt::ControlModifier && (event->key() == Qt::Key_C || event->key() == Qt::Key_X)) {
        const QString text = editor()->text();
        // Joined by line breaks, the form in which pasting can give one line to each caret. Done
        // before the cut below changes the carets.
        QApplication::clipboard()->setText(m_carets.selected(text).join(QLatin1Char('\n')));
        if (event->key() == Qt::Key_X)
            apply(m_carets.insert(QString()));
        return true;
    }
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_V) {
        QString pasted = QApplication::clipboard()->text();
        pasted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QStringList lines = pasted.split(QLatin1Char('\n'));
        // A final line break does not count as a line: "a\nb\nc\n" splits into four parts and fits
        // three carets once the empty one is dropped. With another number of carets the untouched
        // text is pasted, final break included.
        if (lines.size() == m_carets.count() + 1 && lines.last().isEmpty())
            lines.removeLast();
        // As many lines as carets: a line each; otherwise the whole text at each.
        apply(m_carets.insert(lines.size() == m_carets.count() ? lines : QStringList{pasted}));
        return true;
    }
    const QString typed = event->text();
    const bool modified = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // isPrint() judges a single UTF-16 unit, so longer input, such as an emoji made of two units,
    // is accepted without it.
    if (!modified && !typed.isEmpty() && (typed.size() > 1 || typed[0].isPrint())) {
        edit(m_carets.insert(typed), true);
        if (typed == QLatin1String(">") || typed == QLatin1String("/"))
            closeTags(typed[0]);
        return true;
    }
    // Any other key or command works with the one caret.
    if (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control && event->key() != Qt::Key_Alt
        && event->key() != Qt::Key_Meta)
        clear();
    // A modifier pressed alone leaves the carets in place, otherwise holding Ctrl for the next
    // Ctrl+click would lose them.
    return false;
}

// Draws what the widget cannot: the carets and selections other than the primary's, which the
// widget shows as its own.
void MultiCarets::paint(QPainter &painter, int first, int last)
{
    if (m_carets.count() <= 1)
        return;
    HtmlEditor *ed = editor();
    const QColor caret = ed->widget()->palette().color(QPalette::Text);
    QColor selection = ed->widget()->palette().color(QPalette::Highlight);
    selection.setAlpha(110);
    const Carets::Caret &primary = m_carets.primary();
    const qreal space = ed->widget()->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    for (const Carets::Caret &c : m_carets.all()) {
        // Carets wholly outside the painted range are skipped, and longer selections are cut to it
        // below.
        if (c.to() < first || c.from() > last)
            continue;
        if (c.from() != c.to() && !(c == primary)) {
            // Line by line: from the start (or the line's start) to the end (or the line's end).
            int from = qMax(c.from(), first);
            const int to = qMin(c.to(), last + 1);
            while (from < to) {
                const int lineEnd = ed->lineEndOf(from);
                const int end = qMin(to, lineEnd);
                const QRect a = ed->characterRect(from);
                const QRect b = ed->characterRect(end);
                if (a.top() == b.top())
                    painter.fillRect(QRect(QPoint(a.left(), a.top()), QPoint(b.left(), b.bottom())), selection);
                // Steps over the line break: a selection of 5 to 20 whose first line ends at 9 is
                // filled from 5 to 9 and goes on at 10.
                from = lineEnd + 1;
            }
        }
        if (!(c == primary)) {
            const QRect r = ed->characterRect(c.position);
            // A block caret past a short line's end stands in its column.
            const int x = r.left() + qRound(c.pad * space);
            painter.fillRect(QRect(x, r.top(), 2, r.height()), caret);
        }
    }
}
