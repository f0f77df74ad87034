/*
 * Keeps very long lines as several text blocks while the rest of the editor sees one line. Each
 * block that continues a line carries a property in its block format, and the break before it is
 * no part of the document; offsets, lengths and line numbers are converted by counting such
 * blocks. Their numbers are cached in m_pieces, which is rebuilt on demand after m_piecesKnown is
 * cleared. Loaded text is split by inPieces and marked by markPieces, inserted text is cut by
 * insert, and blocks that grow too long by other edits are cut later by cutLongBlocks, with
 * m_cutting set around its own changes.
 */
#include "gui/editor/LongLines.h"

#include "core/documents/LineCuts.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

// Qt leaves property numbers from UserProperty upwards to the application.
constexpr int kContinuesProperty = QTextFormat::UserProperty + 71;

QTextBlockFormat pieceFormat()
{
    QTextBlockFormat f;
    f.setProperty(kContinuesProperty, true);
    return f;
}

} // namespace

LongLines::LongLines(QTextDocument *document) : QObject(document), m_document(document)
{
    connect(document, &QTextDocument::contentsChange, this, &LongLines::changed);
    // A new block count shifts the numbers in the cache. Edits that leave the count unchanged are
    // caught in changed.
    connect(document, &QTextDocument::blockCountChanged, this, [this] { m_piecesKnown = false; });
}

bool LongLines::continues(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(kContinuesProperty);
}

bool LongLines::any() const
{
    // The flag spares texts that were never cut the walk over all their blocks.
    return m_mayHavePieces && !pieces().isEmpty();
}

// The numbers come out in ascending order, which the binary searches and the early exits of the
// loops below rely on.
const QVector<int> &LongLines::pieces() const
{
    if (!m_piecesKnown) {
        m_pieces.clear();
        if (m_mayHavePieces)
            for (QTextBlock b = m_document->firstBlock(); b.isValid(); b = b.next())
                if (continues(b))
                    m_pieces.append(b.blockNumber());
        m_piecesKnown = true;
    }
    return m_pieces;
}

void LongLines::removeSelection(QTextCursor &cursor)
{
    if (!cursor.hasSelection())
        return;
    // Has to be read before the removal, which may join blocks and leave the result with the
    // format of either one.
    const bool piece = continues(m_document->findBlock(cursor.selectionStart()));
    cursor.removeSelectedText();
    keepStanding(cursor, piece);
}

void LongLines::deleteChar(QTextCursor &cursor, bool before)
{
    // Deleting backwards at the start of a block joins it to the one before, so it is that block
    // whose standing must survive.
    const QTextBlock first = before && cursor.atBlockStart() ? cursor.block().previous() : cursor.block();
    const bool piece = first.isValid() && continues(first);
    if (before)
        cursor.deletePreviousChar();
    else
        cursor.deleteChar();
    keepStanding(cursor, piece);
}

void LongLines::keepStanding(QTextCursor &cursor, bool piece)
{
    if (continues(cursor.block()) == piece)
        return;
    // Starts from the block's present format so that its other properties are kept.
    QTextBlockFormat f = cursor.blockFormat();
    if (piece)
        f.setProperty(kContinuesProperty, true);
    else
        f.clearProperty(kContinuesProperty);
    m_cutting = true; // a change of standing is no edit of the text
    cursor.setBlockFormat(f);
    m_cutting = false;
    // Changing a format leaves the block count alone, so the cache has to be dropped by hand.
    m_piecesKnown = false;
}

void LongLines::insert(QTextCursor &cursor, const QString &text)
{
    const bool longLine = LineCuts::hasLongLine(text);
    const bool inPiece = continues(cursor.block());
    // A plain insertText will do unless a line needs cutting or a break would fall inside a piece.
    // In the latter case the new lines would inherit the property and count as continuations.
    if (!longLine && !(inPiece && text.contains(QLatin1Char('\n')))) {
        cursor.insertText(text);
        return;
    }
    // Inserted breaks would copy the block's own property: every break gets a plain block.
    const QTextBlockFormat plain;
    const QTextBlockFormat piece = pieceFormat();
    qsizetype from = 0;
    bool first = true;
    // The <= lets a text that ends in LF run one more round with an empty line, which makes the
    // final break. For "a\n" the rounds start at 0 and 2, and the second inserts the block.
    while (from <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        if (!first)
            cursor.insertBlock(plain);
        first = false;
        const QStringView line = QStringView(text).mid(from, end - from);
        int at = 0;
        // Cuts are offsets within the line. With cuts at 1000 and 2000, a line of 2500 characters
        // becomes one ordinary block and two pieces.
        for (int cut : LineCuts::cuts(line)) {
            cursor.insertText(line.mid(at, cut - at).toString());
            cursor.insertBlock(piece);
            m_mayHavePieces = true;
            at = cut;
        }
        cursor.insertText(line.mid(at).toString());
        from = end + 1;
    }
    m_piecesKnown = false;
}

// Returns the text with an extra LF at each cut and appends the numbers the continuing blocks will
// have. Without a long line the text comes back as it is and pieceBlocks is left untouched.
QString LongLines::inPieces(const QString &text, QVector<int> *pieceBlocks)
{
    if (!LineCuts::hasLongLine(text))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / LineCuts::Target + 16);
    int block = 0;
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).mid(from, end - from);
        int at = 0;
        for (int cut : LineCuts::cuts(line)) {
            out += line.mid(at, cut - at);
            out += QLatin1Char('\n');
            // block is the number of the block being written. If the first line is cut once, block
            // 1 is recorded as a piece and the second line starts at block 2.
            pieceBlocks->append(++block);
            at = cut;
        }
        out += line.mid(at);
        if (end < text.size())
            out += QLatin1Char('\n');
        ++block;
        from = end + 1;
    }
    return out;
}

// The document must already hold the text from inPieces that these numbers were made for.
void LongLines::markPieces(const QVector<int> &pieceBlocks)
{
    m_mayHavePieces = !pieceBlocks.isEmpty();
    m_piecesKnown = false;
    if (pieceBlocks.isEmpty())
        return;
    const bool undo = m_document->isUndoRedoEnabled();
    // Keeps the marking out of the undo history, where an undo could strip the property. Switching
    // undo off also clears the history.
    m_document->setUndoRedoEnabled(false);
    m_cutting = true;
    for (int n : pieceBlocks)
        QTextCursor(m_document->findBlockByNumber(n)).setBlockFormat(pieceFormat());
    m_cutting = false;
    m_document->setUndoRedoEnabled(undo);
}

// With pieces starting at widget positions 1001 and 2002, their document offsets are 1001 - 1 =
// 1000 and 2002 - 2 = 2000. Offset 1500 has one of them before it and becomes 1501; offset 1000
// becomes 1001, the start of the piece, not the end of the block before.
int LongLines::toWidget(int offset) const
{
    if (!any())
        return offset;
    // Piece i starts at document offset position - (i + 1): count the pieces starting at or before offset.
    const QVector<int> &p = pieces();
    int lo = 0, hi = int(p.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int startsAt = m_document->findBlockByNumber(p[mid]).position() - (mid + 1);
        if (startsAt <= offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    return offset + lo;
}

// The positions on both sides of a piece's break give the same offset: 1000 and 1001 both become
// 1000 when the second block is a piece starting at 1001.
int LongLines::toDocument(int position) const
{
    if (!any())
        return position;
    const QVector<int> &p = pieces();
    const int block = m_document->findBlock(position).blockNumber();
    return position - int(std::upper_bound(p.begin(), p.end(), block) - p.begin());
}

// Takes widget positions, with from no greater than to. Breaks between real lines stay in as
// U+2029. If abcdefghij is cut after d, the range 2 to 8 covers "cd", a break at 4 and "efg", and
// "cdefg" is returned.
QString LongLines::text(int from, int to) const
{
    QTextCursor c(m_document);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    const QString raw = c.selectedText();
    if (!any())
        return raw;
    // Leave out the break before each piece that starts inside the range.
    QString out;
    out.reserve(raw.size());
    qsizetype copied = 0;
    for (int n : pieces()) {
        const int separator = m_document->findBlockByNumber(n).position() - 1;
        if (separator < from)
            continue;
        if (separator >= to)
            break;
        out += QStringView(raw).mid(copied, separator - from - copied);
        copied = separator - from + 1;
    }
    out += QStringView(raw).mid(copied);
    return out;
}

int LongLines::documentLength() const
{
    // characterCount includes the separator after the last block, hence the - 1.
    return m_document->characterCount() - 1 - (any() ? int(pieces().size()) : 0);
}

int LongLines::lineOf(const QTextBlock &block) const
{
    if (!any())
        return block.blockNumber() + 1;
    const QVector<int> &p = pieces();
    const int n = block.blockNumber();
    return n + 1 - int(std::upper_bound(p.begin(), p.end(), n) - p.begin());
}

QTextBlock LongLines::lineStart(QTextBlock block) const
{
    if (!any())
        return block;
    while (continues(block) && block.previous().isValid())
        block = block.previous();
    return block;
}

QTextBlock LongLines::blockOfLine(int line) const
{
    int number = line - 1;
    if (any())
        for (int piece : pieces()) {
            if (piece > number)
                break;
            ++number;
        }
    return m_document->findBlockByNumber(number);
}

int LongLines::lineCount() const
{
    return m_document->blockCount() - (any() ? int(pieces().size()) : 0);
}

void LongLines::changed(int position, int removed, int added)
{
    Q_UNUSED(removed);
    // One edit may join two blocks and split another, leaving the count as it
    // was: the known pieces are stale whenever the new text spans a break.
    const QTextBlock last = m_document->findBlock(position + added);
    if (last != m_document->findBlock(position))
        m_piecesKnown = false;
    // One pending pass is enough, as it looks through the whole document.
    if (m_cutting || m_cutPending)
        return;
    // Typing or a paste made a block too long: cut it once the edit is done.
    for (QTextBlock b = m_document->findBlock(position); b.isValid(); b = b.next()) {
        // length() counts the block's separator as well, hence the + 1.
        if (b.length() > LineCuts::LongLine + 1) {
            m_cutPending = true;
            QTimer::singleShot(0, this, &LongLines::cutLongBlocks);
            return;
        }
        if (b == last)
            break;
    }
}

void LongLines::cutLongBlocks()
{
    m_cutPending = false;
    m_cutting = true;
    QTextCursor c(m_document);
    bool joined = false;
    for (QTextBlock b = m_document->firstBlock(); b.isValid(); b = b.next()) {
        if (b.length() <= LineCuts::LongLine + 1)
            continue;
        const QVector<int> cuts = LineCuts::cuts(b.text());
        if (!joined) {
            // Part of the edit that made the block long: one undo takes back both.
            c.joinPreviousEditBlock();
            joined = true;
        }
        const int start = b.position();
        // Working from the last cut to the first keeps the offsets still to be used valid, as each
        // break only shifts what comes after it.
        for (auto it = cuts.crbegin(); it != cuts.crend(); ++it) {
            c.setPosition(start + *it);
            c.insertBlock(pieceFormat());
        }
        m_mayHavePieces = true;
        // The block has been split, so it is looked up again; the loop then walks on through the
        // new pieces.
        b = m_document->findBlock(start);
    }
    // The document reports the joined edit when its block ends, so m_cutting must not be cleared
    // before this.
    if (joined)
        c.endEditBlock();
    m_piecesKnown = false;
    m_cutting = false;
}
