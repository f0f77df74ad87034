#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

class HtmlEditor;
class LongLines;
class SyntaxColorizer;

// The text widget behind HtmlEditor: keys and mouse as the editor wants them,
// colours laid on just before lines are painted, line numbers in a gutter and
// the partner of the tag under the caret.
class EditorWidget : public QPlainTextEdit
{
    Q_OBJECT
public:
    EditorWidget(HtmlEditor *owner, QWidget *parent);

    // The adapter can go before the widget (it is its parent's, not the adapter's).
    void ownerGone() { m_owner = nullptr; }
    HtmlEditor *owner() const { return m_owner; }
    SyntaxColorizer *colorizer() const { return m_colorizer; }
    LongLines *longLines() const { return m_longLines; }
    QTextBlock topBlock() const { return firstVisibleBlock(); }
    void setLineNumbersShown(bool shown);
    bool lineNumbersShown() const { return m_lineNumbers; }

    // The 1-based line a block belongs to.
    int lineNumberOf(const QTextBlock &block) const;
    void paintGutter(QPaintEvent *event);
    void gutterPressed(const QPoint &at);
    // The gutter's width or marks changed.
    void refreshGutter();
    // Lines were hidden or shown: the marks follow.
    void hiddenLinesChanged() { m_matchTimer.start(); }
    // The owner is built and has its features: the gutter may ask them.
    void extensionsAdded()
    {
        m_extensionsReady = true;
        refreshGutter();
    }

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void popUpAtCaret();
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int gutterWidth() const;
    int numbersWidth() const;
    void updateGutterWidth();
    void updateGutter(const QRect &rect, int dy);
    void refreshMatch();
    void handleKey(QKeyEvent *e);
    bool editAcrossPieces(QKeyEvent *e);

    HtmlEditor *m_owner;
    QWidget *m_gutter;
    SyntaxColorizer *m_colorizer;
    LongLines *m_longLines;
    bool m_lineNumbers = true;
    bool m_extensionsReady = false;
    QTimer m_matchTimer;
};
