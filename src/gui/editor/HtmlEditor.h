#pragma once

#include <QFont>
#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;
class EditorWidget;
class QKeyEvent;

// The only door to the text widget.  Offsets are character offsets from 0 in
// which a line break counts one; text comes out with LF line breaks, and text
// going in may use CR LF, which becomes one line break.
class HtmlEditor : public QObject
{
    Q_OBJECT
public:
    explicit HtmlEditor(QWidget *parent = nullptr);
    ~HtmlEditor() override;

    // For placing the editor in a layout; nothing else may use it.
    QWidget *widget() const;

    QString text() const;
    // Replaces all the text as one undoable edit.
    void setText(const QString &text);
    // Replaces all the text and forgets the undo history (a freshly loaded file).
    void loadText(const QString &text);
    int length() const;

    QString selectedText() const;
    // Replaces the selection (or inserts at the caret) and leaves the caret after it.
    void setSelectedText(const QString &text);
    int selectionStart() const;
    void setSelectionStart(int start);
    int selectionLength() const;
    void setSelectionLength(int length);
    // Selects from start up to, not including, end.
    void select(int start, int end);

    QFont font() const;
    void setFont(const QFont &font);

    // Checked Word Wrap: lines break at the editor's width; otherwise never.
    void setWordWrap(bool wrap);
    bool wordWrap() const;

    bool overwriteMode() const;

    void setFocus();
    // Gives the editor the focus and queues the keys for it, to be handled
    // after the current command returns, exactly as if typed.
    void queueKeystroke(const QKeySequence &keys);
    bool hasFocus() const;

    // Keys that belong to menu commands: the widget lets them through to the
    // shortcut system instead of consuming them.
    static void reserveShortcut(const QKeySequence &keys);
    static bool isReservedShortcut(const QKeyEvent *event);

    // Markup in colour, and line numbers in a gutter.
    void setSyntaxColors(bool on);
    bool syntaxColors() const;
    void setLineNumbers(bool on);
    bool lineNumbers() const;

    // Lines and columns count from 1; a column counts characters, a tab as one.
    int lineCount() const;
    int caretLine() const;
    int caretColumn() const;
    // Puts the caret at the start of the line, scrolls it into view and gives
    // the editor the focus.
    void goToLine(int line);

Q_SIGNALS:
    void textChanged();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &globalPos);
    void overwriteModeChanged(bool overwrite);
    void caretMoved();

private:
    friend class EditorWidget;
    EditorWidget *m_widget;
};
