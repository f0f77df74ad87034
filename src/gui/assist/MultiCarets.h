#pragma once

#include "core/assist/PairedRename.h"
#include "core/text/Carets.h"
#include "gui/editor/EditorExtension.h"

// Carets beyond the widget's own: added above and below, by Ctrl+click or at
// further occurrences of a word.  While there are several, typing, erasing,
// moves and the clipboard act at every one as one undo step; anything else
// (a click, Escape, a command) goes back to the one caret.  End tags are put
// in and paired tag names follow at every caret, once each; completion waits
// for one caret.
class MultiCarets : public EditorExtension
{
    Q_OBJECT
public:
    explicit MultiCarets(HtmlEditor *editor);

    int count() const { return m_carets.count(); }
    const Carets &carets() const { return m_carets; }
    void addVertical(bool above);
    void selectNextOccurrence();
    void selectAllOccurrences();
    // One edit at each caret, in caret order, each caret landing that far
    // into its edit's text, as one undo step (abbreviations expanded at each).
    void replaceAtEach(const QVector<Carets::Edit> &edits, const QVector<int> &landing);
    // Back to the primary caret alone.
    void clear();
    // Shift with the arrows selects a rectangle, a selection on each line.
    void setBlockSelection(bool on);
    bool blockSelection() const { return m_block; }

    bool keyPress(QKeyEvent *event) override;
    bool mouse(QMouseEvent *event) override;
    void paint(QPainter &painter, int first, int last) override;

protected:
    void enabledChanged(bool on) override;

private:
    // The carets as they are, beginning with the widget's own when there are no others.
    void takeWidgetCaret();
    // Whatever comes next is no more of the same typing: its own undo step, renamed pairs forgotten.
    void stopTyping();
    // partners: edits beside the carets' own (last first, in the same offsets), as paired rename makes them.
    void apply(const QVector<Carets::Edit> &edits, bool typing = false, const QVector<Carets::Edit> &partners = {});
    // The partner names that follow the carets' edits in tag names, where
    // paired rename is on; *pairs gets the pairs renamed, one a partner.
    QVector<Carets::Edit> partnersOf(const QVector<Carets::Edit> &edits, QVector<PairedRename::Session> *pairs) const;
    void edit(const QVector<Carets::Edit> &edits, bool typing);
    void show();
    // Closing tags at every caret after a typed ">" or "/", where the aid is on.
    void closeTags(QChar typed);
    void moveAll(Carets::Move move, bool select);
    // The text around the carets, from the line before the first to the line after the last.
    QString window(int *base) const;

    Carets m_carets;
    bool m_applying = false;
    bool m_ctrlClick = false; // its release is ours too
    bool m_typing = false;    // the last edit was typed text
    // The tag pairs the last edit renamed, in the page's offsets: an emptied name stays paired.
    QVector<PairedRename::Session> m_pairs;
    bool blockKey(QKeyEvent *event);
    void drawBlock();
    bool m_dragging = false;
    bool m_block = false;
    // The rectangle's corners: 1-based lines and screen columns; no anchor line while none is drawn.
    int m_blockAnchorLine = 0;
    int m_blockAnchorColumn = 0;
    int m_blockLine = 0;
    int m_blockColumn = 0;
};
