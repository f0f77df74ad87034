/*
 * Keeps a set of carets and selections in text order and works out what typing, erasing, moving
 * and searching do at each of them. The text is passed in and not changed here: the editing
 * methods return edits whose offsets refer to the text before the change, and set the carets to
 * where they stand once those edits are made. The edits run from last to first, so a caller can
 * apply them in turn without adjusting offsets. Most changes end in normalise, which sorts, merges
 * and finds the primary caret again; m_column and m_wholeWords carry the state of a repeated
 * vertical add and of an occurrence search from one call to the next.
 */
#include "core/text/Carets.h"

#include <algorithm>

namespace {

constexpr int kTabColumns = 8;

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

int lineStart(QStringView text, int at)
{
    // The guard matters at offset 0: lastIndexOf takes a start of -1 as the last character and
    // would search the whole text. With no line feed before the place, -1 + 1 gives 0, the first
    // line's start.
    return at <= 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), at - 1)) + 1;
}

int lineEnd(QStringView text, int at)
{
    const qsizetype nl = text.indexOf(QLatin1Char('\n'), at);
    return nl < 0 ? int(text.size()) : int(nl);
}

// Columns as the screen shows them: a tab reaches the next multiple of eight.
int visualColumn(QStringView text, int at)
{
    // In "ab\tc" the offset 3, just after the tab, is column 8: two letters make 2, and the tab
    // goes on to (2 / 8 + 1) * 8.
    int column = 0;
    for (int i = lineStart(text, at); i < at; ++i)
        column = text[i] == QLatin1Char('\t') ? (column / kTabColumns + 1) * kTabColumns : column + 1;
    return column;
}

// The reverse of visualColumn for the line that begins at start, which must be a line start since
// counting begins at column 0 there. A column inside a tab gives the place before the tab, and one
// past the line's end gives the end: in "a\tb" column 5 gives offset 1 and column 8 gives offset
// 2.
int offsetAtColumn(QStringView text, int start, int column)
{
    const int end = lineEnd(text, start);
    int c = 0;
    int i = start;
    for (; i < end; ++i) {
        const int next = text[i] == QLatin1Char('\t') ? (c / kTabColumns + 1) * kTabColumns : c + 1;
        if (next > column)
            break;
        c = next;
    }
    return i;
}

// Moves one character, stopping at the text's ends. A surrogate pair counts as one character of
// two units, so a caret or an erasure does not split it.
int step(QStringView text, int at, bool back)
{
    if (back) {
        if (at <= 0)
            return 0;
        return at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate() ? at - 2 : at - 1;
    }
    if (at >= text.size())
        return int(text.size());
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? at + 2 : at + 1;
}

// Moves over one run of word characters or one run of punctuation. Going back, blanks are skipped
// before the run; going forward, after it, so both directions stop at the start of a word: in "foo
// bar" 0 goes to 5 and 5 back to 0. A line feed is a stop of its own, crossed only when the caret
// is right beside it.
int wordMove(QStringView text, int at, bool back)
{
    const int n = int(text.size());
    const QChar nl = QLatin1Char('\n');
    if (back) {
        if (at > 0 && text[at - 1] == nl)
            return at - 1;
        while (at > 0 && text[at - 1].isSpace() && text[at - 1] != nl)
            --at;
        if (at > 0 && isWordChar(text[at - 1]))
            while (at > 0 && isWordChar(text[at - 1]))
                --at;
        else
            while (at > 0 && !isWordChar(text[at - 1]) && !text[at - 1].isSpace())
                --at;
        return at;
    }
    if (at < n && text[at] == nl)
        return at + 1;
    if (at < n && isWordChar(text[at]))
        while (at < n && isWordChar(text[at]))
            ++at;
    else
        while (at < n && !isWordChar(text[at]) && !text[at].isSpace())
            ++at;
    while (at < n && text[at].isSpace() && text[at] != nl)
        ++at;
    return at;
}

} // namespace

// Restores the order and separation the other methods count on. It needs at least one caret, and
// it drops the remembered column, so a caller that wants to keep that must set it afterwards.
void Carets::normalise()
{
    m_column = -1;
    // A copy, because sorting and merging move the carets and the index no longer points at this
    // one; its position is what finds it again below.
    const Caret primary = m_carets[m_primary];
    std::sort(m_carets.begin(), m_carets.end(), [](const Caret &a, const Caret &b) {
        return a.from() != b.from() ? a.from() < b.from() : a.to() < b.to();
    });
    QVector<Caret> merged;
    for (const Caret &c : std::as_const(m_carets)) {
        if (!merged.isEmpty()) {
            Caret &last = merged.last();
            // Carets that meet or overlap become one, spanning both selections.
            if (c.from() < last.to() || (c.from() == last.to() && (c.from() == c.to() || last.from() == last.to()))) {
                const int from = qMin(last.from(), c.from());
                const int to = qMax(last.to(), c.to());
                // The earlier caret decides the direction. A backward 2..6 merged with 4..9 has
                // its anchor at 9 and its position at 2.
                const bool forward = last.position >= last.anchor;
                last.anchor = forward ? from : to;
                last.position = forward ? to : from;
                continue;
            }
        }
        merged.append(c);
    }
    m_carets = merged;
    m_primary = 0;
    for (int i = 0; i < m_carets.size(); ++i)
        if (m_carets[i].from() <= primary.position && primary.position <= m_carets[i].to()) {
            m_primary = i;
            break;
        }
}

// The new caret is made primary before normalise runs, which then keeps the primary on whatever
// caret holds its position after sorting and merging.
void Carets::add(const Caret &caret)
{
    m_carets.append(caret);
    m_primary = int(m_carets.size()) - 1;
    normalise();
}

// Removes the first caret whose range holds the offset, both ends included. The last remaining
// caret is never removed, so there is always a primary.
bool Carets::removeAt(int at)
{
    if (m_carets.size() < 2)
        return false;
    for (int i = 0; i < m_carets.size(); ++i) {
        if (m_carets[i].from() <= at && at <= m_carets[i].to()) {
            m_carets.remove(i);
            // The index drops by one when the removed caret is the primary or stands before it.
            // With the primary at 2, removing 0 leaves it on the same caret, now at 1; removing
            // the primary itself hands the role to the caret before it, or to the next one when it
            // was the first.
            m_primary = qMin(m_primary >= i && m_primary > 0 ? m_primary - 1 : m_primary, int(m_carets.size()) - 1);
            return true;
        }
    }
    return false;
}

void Carets::shift(int delta)
{
    for (Caret &c : m_carets) {
        c.anchor += delta;
        c.position += delta;
    }
}

void Carets::keepPrimary()
{
    m_carets = {m_carets[m_primary]};
    m_primary = 0;
    m_wholeWords = false;
}

// Replaces range i with piece i, or with the first piece throughout when the counts differ. Ranges
// must be in ascending order and match the carets in number, since delta sums the length changes
// so far and caret i is overwritten. With 2..5 and 8..8 both replaced by "ab", the first caret
// lands at 4, delta becomes -1 and the second lands at 8 - 1 + 2 = 9.
QVector<Carets::Edit> Carets::replaceEach(const QVector<Caret> &ranges, const QStringList &pieces,
                                          const QVector<int> &landing, const QVector<int> &pads)
{
    QVector<Edit> edits;
    int delta = 0;
    for (int i = 0; i < ranges.size(); ++i) {
        const QString &piece = pieces.size() == ranges.size() ? pieces[i] : pieces.value(0);
        // Both ends are read before the caret is written below, because insert passes m_carets
        // itself as the ranges.
        const int from = ranges[i].from();
        const int to = ranges[i].to();
        if (from != to || !piece.isEmpty())
            edits.prepend({from, to, piece});
        // A landing is an offset into the new piece; without one the caret goes to the piece's
        // end.
        const int at = from + delta + (i < landing.size() ? landing[i] : int(piece.size()));
        m_carets[i] = {at, at, pads.value(i)};
        delta += int(piece.size()) - (to - from);
    }
    normalise();
    return edits;
}

// Carets past a short line's end first get the spaces that are missing up to their column: a pad
// of 3 turns "x" into three spaces and "x". An empty piece gets none, so inserting nothing does
// not lengthen the line.
QVector<Carets::Edit> Carets::insert(const QStringList &pieces)
{
    bool padded = false;
    for (const Caret &c : std::as_const(m_carets))
        padded = padded || c.pad > 0;
    if (!padded)
        return replaceEach(m_carets, pieces);
    QStringList each;
    for (int i = 0; i < m_carets.size(); ++i) {
        QString piece = pieces.size() == m_carets.size() ? pieces[i] : pieces.value(0);
        if (!piece.isEmpty())
            piece.prepend(QString(m_carets[i].pad, QLatin1Char(' ')));
        each << piece;
    }
    return replaceEach(m_carets, each);
}

// The edits must be in text order, one for each caret, unlike the last-first lists these methods
// return.
QVector<Carets::Edit> Carets::replaceAt(const QVector<Edit> &edits, const QVector<int> &landing)
{
    QVector<Caret> ranges;
    QStringList pieces;
    for (const Edit &e : edits) {
        ranges.append({e.from, e.to});
        pieces << e.text;
    }
    // A list that does not fit the carets changes nothing.
    if (ranges.size() != m_carets.size() || landing.size() != ranges.size())
        return {};
    return replaceEach(ranges, pieces, landing);
}

// Compares with offsets in the old text only and sums the shifts apart, so the order of the edits
// does not matter. An edit that starts at the place or after it has no effect; one that spans it
// puts it at the end of the new text. For place 10, replacing 4..6 by "abc" gives 11 and replacing
// 9..12 by "xyz" gives 12.
int Carets::mapped(int at, const QVector<Edit> &edits)
{
    int moved = at;
    for (const Edit &e : edits) {
        if (e.from >= at)
            continue;
        if (e.to <= at)
            moved += int(e.text.size()) - (e.to - e.from);
        else
            moved = e.from + int(e.text.size()) + (moved - at);
    }
    return moved;
}

void Carets::follow(const QVector<Edit> &edits)
{
    for (Caret &c : m_carets) {
        c.anchor = mapped(c.anchor, edits);
        c.position = mapped(c.position, edits);
    }
}

// Inserts at each caret's position and leaves selected text in place, though the selection itself
// collapses. Where ahead is true the caret stays before its text. Carets at 2 and 5 that each get
// "x" end at 3 and 7, or at 2 and 6 when ahead.
QVector<Carets::Edit> Carets::insertEach(const QStringList &texts, const QVector<bool> &ahead)
{
    QVector<Edit> edits;
    int delta = 0;
    for (int i = 0; i < m_carets.size() && i < texts.size(); ++i) {
        const int at = m_carets[i].position;
        const QString &text = texts[i];
        if (!text.isEmpty())
            edits.prepend({at, at, text});
        const int moved = at + delta + (ahead.value(i) ? 0 : int(text.size()));
        m_carets[i] = {moved, moved};
        delta += int(text.size());
    }
    normalise();
    return edits;
}

// A selection is erased as it is; a bare caret takes the character before or after it. At the
// text's edge step does not move, the range stays empty and replaceEach makes no edit for it.
QVector<Carets::Edit> Carets::erase(QStringView text, bool before)
{
    QVector<Caret> ranges;
    QVector<int> pads;
    for (const Caret &c : std::as_const(m_carets)) {
        Caret r = c;
        pads.append(0);
        // Past a short line's end there is nothing to erase: Backspace steps back over the padding.
        if (c.from() == c.to() && c.pad > 0)
            pads.last() = before ? c.pad - 1 : c.pad;
        else if (c.from() == c.to())
            r = before ? Caret{step(text, c.position, true), c.position}
                       : Caret{c.position, step(text, c.position, false)};
        // Two carets side by side delete the characters between them once.
        if (!ranges.isEmpty() && r.from() < ranges.last().to())
            r = {ranges.last().to(), qMax(ranges.last().to(), r.to())};
        ranges.append(r);
    }
    return replaceEach(ranges, {QString()}, {}, pads);
}

QStringList Carets::selected(QStringView text) const
{
    QStringList out;
    for (const Caret &c : m_carets)
        out << text.mid(c.from(), c.to() - c.from()).toString();
    return out;
}

void Carets::move(QStringView text, Move move, bool select)
{
    for (Caret &c : m_carets) {
        int to = c.position;
        switch (move) {
        case Move::Left:
        case Move::Right:
            // Without select, Left and Right only collapse a selection to its near end and do not
            // step further.
            if (!select && c.anchor != c.position)
                to = move == Move::Left ? c.from() : c.to();
            else
                to = step(text, c.position, move == Move::Left);
            break;
        case Move::Up:
        case Move::Down: {
            const int start = lineStart(text, c.position);
            const int column = visualColumn(text, c.position);
            // Up on the first line goes to the text's start and Down on the last line to its end.
            if (move == Move::Up)
                to = start == 0 ? 0 : offsetAtColumn(text, lineStart(text, start - 1), column);
            else {
                const int end = lineEnd(text, c.position);
                to = end >= text.size() ? int(text.size()) : offsetAtColumn(text, end + 1, column);
            }
            break;
        }
        case Move::LineStart: {
            // First to the line's first non-blank character, then to its very start.
            const int start = lineStart(text, c.position);
            int indent = start;
            while (indent < text.size() && (text[indent] == QLatin1Char(' ') || text[indent] == QLatin1Char('\t')))
                ++indent;
            to = c.position == indent ? start : indent;
            break;
        }
        case Move::LineEnd:
            to = lineEnd(text, c.position);
            break;
        case Move::WordLeft:
        case Move::WordRight:
            to = wordMove(text, c.position, move == Move::WordLeft);
            break;
        }
        c.position = to;
        c.pad = 0;
        if (!select)
            c.anchor = to;
    }
    // Several carets can arrive at the same place, for example at the text's start, and become one
    // here.
    normalise();
}

int Carets::columnOf(QStringView text, int at)
{
    return visualColumn(text, at);
}

// Builds one caret per line for a rectangular selection from two line starts and two screen
// columns. The carets come out in text order with a line feed between them, so they need no
// sorting or merging.
void Carets::setBlock(QStringView text, int anchorLineStart, int anchorColumn, int caretLineStart, int caretColumn)
{
    const int top = qMin(anchorLineStart, caretLineStart);
    const int bottom = qMax(anchorLineStart, caretLineStart);
    const int left = qMin(anchorColumn, caretColumn);
    const int right = qMax(anchorColumn, caretColumn);
    const bool rightward = caretColumn >= anchorColumn;
    m_carets.clear();
    m_primary = 0;
    for (int start = top; start <= bottom && start <= text.size();) {
        const int from = offsetAtColumn(text, start, left);
        const int to = offsetAtColumn(text, start, right);
        if (start == caretLineStart)
            m_primary = int(m_carets.size());
        // The distance from a short line's end to the block's left edge: on the line "ab" with
        // left 5, from is 2 and pad is 3.
        const int pad = from == lineEnd(text, start) ? left - visualColumn(text, from) : 0;
        m_carets.append(rightward ? Caret{from, to, pad} : Caret{to, from, pad});
        const int end = lineEnd(text, start);
        if (end >= text.size())
            break;
        start = end + 1;
    }
    if (m_carets.isEmpty())
        m_carets.append(Caret{});
    m_wholeWords = false;
    m_column = -1;
}

bool Carets::addVertical(QStringView text, bool above)
{
    const Caret &edge = above ? m_carets.first() : m_carets.last();
    const int start = lineStart(text, edge.position);
    // The column of the first call is kept, so a short line does not narrow the following ones:
    // starting at column 10, a line "ab" gets its caret at its end and the next long line again at
    // column 10.
    const int column = m_column >= 0 ? m_column : visualColumn(text, edge.position);
    int at;
    if (above) {
        if (start == 0)
            return false;
        at = offsetAtColumn(text, lineStart(text, start - 1), column);
    } else {
        const int end = lineEnd(text, edge.position);
        if (end >= text.size())
            return false;
        at = offsetAtColumn(text, end + 1, column);
    }
    add({at, at});
    // Set only after add, because normalise has just reset it.
    m_column = column;
    return true;
}

QString Carets::searchedText(QStringView text, bool *wholeWord)
{
    const Caret &p = m_carets[m_primary];
    *wholeWord = m_wholeWords;
    return text.mid(p.from(), p.to() - p.from()).toString();
}

// On a single bare caret the first call only selects the word around it and turns on whole-word
// matching; later calls add one match each. In "cat category cat" with the caret in the first
// word, the second call passes over "category" and adds 13..16.
bool Carets::addNextOccurrence(QStringView text)
{
    Caret &p = m_carets[m_primary];
    if (m_carets.size() == 1 && p.anchor == p.position) {
        int from = p.position;
        int to = p.position;
        while (from > 0 && isWordChar(text[from - 1]))
            --from;
        while (to < text.size() && isWordChar(text[to]))
            ++to;
        if (from == to)
            return false;
        p = {from, to};
        m_wholeWords = true;
        return true;
    }
    bool whole = false;
    const QString needle = searchedText(text, &whole);
    if (needle.isEmpty())
        return false;
    auto fits = [&](int at) {
        if (!whole)
            return true;
        const int end = at + int(needle.size());
        return (at == 0 || !isWordChar(text[at - 1])) && (end >= text.size() || !isWordChar(text[end]));
    };
    auto taken = [&](int at) {
        return std::any_of(m_carets.cbegin(), m_carets.cend(), [&](const Caret &c) { return c.from() == at; });
    };
    const int start = m_carets.last().to();
    // Searches from the last caret's end to the text's end, then wraps to the part before it.
    for (const auto &[from, to] : {std::pair{start, int(text.size())}, std::pair{0, start}}) {
        for (qsizetype at = text.indexOf(needle, from); at >= 0 && at + needle.size() <= to;
             at = text.indexOf(needle, at + 1)) {
            if (fits(int(at)) && !taken(int(at))) {
                add({int(at), int(at + needle.size())});
                return true;
            }
        }
    }
    return false;
}

void Carets::addAllOccurrences(QStringView text)
{
    if (m_carets.size() == 1 && m_carets[0].anchor == m_carets[0].position && !addNextOccurrence(text))
        return;
    // Read after the word has been selected, since its start can lie before the bare caret. Each
    // added match becomes primary, and this offset is what finds the first one again.
    const int primary = m_carets[m_primary].from();
    while (addNextOccurrence(text)) {
    }
    // The caret the user started from stays the primary.
    for (int i = 0; i < m_carets.size(); ++i)
        if (m_carets[i].from() == primary)
            m_primary = i;
}
