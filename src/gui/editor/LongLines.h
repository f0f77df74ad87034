#pragma once

#include <QObject>
#include <QTextBlock>
#include <QVector>

class QTextCursor;
class QTextDocument;

// Very long lines live in the text widget as several blocks, so a keystroke
// lays out one piece of about LineCuts::Target characters instead of the
// whole line.  A piece that continues a line carries a block property, which
// undo and redo keep with the text.  Everything outside the editor sees
// document offsets, in which the breaks between pieces do not exist; this
// class maps between those and the widget's positions.
class LongLines : public QObject
{
public:
    explicit LongLines(QTextDocument *document);

    static bool continues(const QTextBlock &block);

    // Inserts text (LF line breaks) at the cursor, long lines in pieces.  A
    // break the text brings always starts a real line, even inside a piece.
    void insert(QTextCursor &cursor, const QString &text);
    // Removes the cursor's selection.  Joining two blocks gives the joined
    // one the second block's standing; it must keep the first's (a line's
    // start or a piece), or a line break would appear or vanish.
    void removeSelection(QTextCursor &cursor);
    // Deletes the character before (or after) the cursor, keeping the
    // standing of the block that stays when the deletion joins two blocks.
    void deleteChar(QTextCursor &cursor, bool before);
    // A loaded file's text with a line break between the pieces of each long
    // line, and the block numbers of the pieces that continue a line: the
    // widget takes the text in one go, then markPieces tells them apart.
    static QString inPieces(const QString &text, QVector<int> *pieceBlocks);
    void markPieces(const QVector<int> &pieceBlocks);

    bool any() const;
    // True while pieces are being marked or cut: the widget's text changes,
    // the document's does not, and the pieces are not yet known.
    bool cutting() const { return m_cutting; }
    int toWidget(int offset) const;
    int toDocument(int position) const;
    // The text between two widget positions, without the breaks between pieces.
    QString text(int from, int to) const;
    int documentLength() const;

    // 1-based line of a block, the first block of its line, how many lines.
    int lineOf(const QTextBlock &block) const;
    QTextBlock lineStart(QTextBlock block) const;
    QTextBlock blockOfLine(int line) const;
    int lineCount() const;

private:
    void changed(int position, int removed, int added);
    void cutLongBlocks();
    const QVector<int> &pieces() const;

    QTextDocument *m_document;
    // Block numbers of the pieces that continue a line, ascending; rebuilt
    // when the block count changes.
    mutable QVector<int> m_pieces;
    mutable bool m_piecesKnown = true;
    bool m_mayHavePieces = false;
    bool m_cutPending = false;
    bool m_cutting = false;
    void keepStanding(QTextCursor &cursor, bool piece);
};
