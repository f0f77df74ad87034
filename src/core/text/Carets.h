#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// Several carets, each with its own selection, and what an edit or a move
// does at all of them at once.  The carets are kept in text order and never
// overlap; one of them is the primary (the widget's own caret).  Edits come
// back last first, so applying them one by one leaves the earlier offsets
// as they were; the carets are moved to where the edits leave them.
class Carets
{
public:
    struct Caret {
        int anchor = 0;
        int position = 0;
        // Columns a block caret stands past its short line's end: spaces put
        // in before what is typed there, never before.
        int pad = 0;
        int from() const { return qMin(anchor, position); }
        int to() const { return qMax(anchor, position); }
        bool operator==(const Caret &o) const { return anchor == o.anchor && position == o.position; }
    };
    struct Edit {
        int from;
        int to;
        QString text;
    };
    enum class Move { Left, Right, Up, Down, LineStart, LineEnd, WordLeft, WordRight };

    Carets() = default;
    explicit Carets(const Caret &primary) : m_carets{primary} {}

    const QVector<Caret> &all() const { return m_carets; }
    int count() const { return int(m_carets.size()); }
    const Caret &primary() const { return m_carets[m_primary]; }
    // Adds a caret (it becomes the primary); one at the same place is not doubled.
    void add(const Caret &caret);
    // Removes the caret at offset `at` unless it is the only one; true when one went.
    bool removeAt(int at);
    // Every caret moves by delta (to work in a stretch of the text and back).
    void shift(int delta);
    // Back to the primary alone.
    void keepPrimary();

    // Typing (or pasting): each caret's selection gives way to the text; with
    // one piece per caret, each caret gets its own.
    QVector<Edit> insert(const QStringList &pieces);
    QVector<Edit> insert(const QString &text) { return insert(QStringList{text}); }
    // A text of its own at each caret (empty for none): ahead ones leave the
    // caret before them, the others after, as typing does.
    QVector<Edit> insertEach(const QStringList &texts, const QVector<bool> &ahead);
    // One edit at each caret, in caret order (each around or before its
    // caret, none overlapping): each caret ends `landing[i]` characters into
    // its edit's text.
    QVector<Edit> replaceAt(const QVector<Edit> &edits, const QVector<int> &landing);
    // Backspace and Delete: the selection, else the character before or after.
    QVector<Edit> erase(QStringView text, bool before);
    // The carets move with edits made beside them (last first, none
    // overlapping a caret's selection).
    void follow(const QVector<Edit> &edits);
    // Where an offset ends up after such edits.
    static int mapped(int at, const QVector<Edit> &edits);
    // The selections' texts, in text order.
    QStringList selected(QStringView text) const;
    void move(QStringView text, Move move, bool select);

    // A rectangle of screen columns (a tab reaches the next multiple of eight)
    // between two lines, given by their starts: a selection on each line from
    // the left column to the right one, shorter lines taking what they have.
    // The primary is on the caret's line; each caret stands on the side the
    // rectangle grew to.  A line that ends left of the rectangle keeps its
    // caret at its end, padded to the column when typed into.
    void setBlock(QStringView text, int anchorLineStart, int anchorColumn, int caretLineStart, int caretColumn);
    // The screen column of an offset.
    static int columnOf(QStringView text, int at);

    // A caret on the line above the topmost (below the bottommost) at the same column.
    bool addVertical(QStringView text, bool above);
    // Select Next Occurrence: the word at the primary caret when nothing is
    // selected (then whole words with their case are looked for), else the
    // next place of the primary's selected text after the last caret, from
    // the top when none is below.  False when there is no other.
    bool addNextOccurrence(QStringView text);
    // Every place of that text.
    void addAllOccurrences(QStringView text);

private:
    void normalise();
    // pads: each caret's pad after the edit (none: 0).
    QVector<Edit> replaceEach(const QVector<Caret> &ranges, const QStringList &pieces, const QVector<int> &landing = {},
                              const QVector<int> &pads = {});
    QString searchedText(QStringView text, bool *wholeWord);

    QVector<Caret> m_carets{Caret{}};
    int m_primary = 0;
    bool m_wholeWords = false;
    int m_column = -1; // the screen column carets added above and below keep // Select Next Occurrence began at a word,
                       // not a selection
};
