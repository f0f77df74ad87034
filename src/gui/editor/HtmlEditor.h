#pragma once

#include "core/filetype/FileType.h"

#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>

class QWidget;
class EditorWidget;
class EditorExtension;
class QKeyEvent;
class QMouseEvent;
class QMenu;
class QRect;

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
    // The first line on screen, from 0, and the view scrolled to put a line there.
    int firstVisibleLine() const;
    void setFirstVisibleLine(int line);
    // The offset where a line (from 1) starts.
    int offsetOfLine(int line) const;
    // The 1-based line holding offset `at`.
    int lineAt(int at) const;
    // Lines hidden from view (folded), as 1-based [first, last] ranges; every
    // other line shows.  The text keeps them: copy, save and print take them.
    void setHiddenLines(const QVector<QPair<int, int>> &ranges);
    // The gutter's columns or marks changed.
    void refreshGutter();

    // The caret's offset (the moving end of a selection) and a caret put
    // there without a selection.
    int caretPosition() const;
    void setCaretPosition(int at);
    // The text from `from` up to, not including, `to`.
    QString textRange(int from, int to) const;
    // The offset where the line holding `at` starts.
    int lineStartOf(int at) const;
    // Where the line holding `at` ends: its line break, or the end of the text.
    int lineEndOf(int at) const;
    // Replaces from..to as one undo step, or as part of the step before it
    // (what the user just typed); the caret goes to caretAt, or after the
    // new text when that is -1.
    void replaceRange(int from, int to, const QString &text, int caretAt = -1, bool joinPrevious = false);
    struct Replacement {
        int from;
        int to;
        QString text;
    };
    // Several replacements, last first (earlier offsets stay as they were),
    // as one undo step or part of the step before; the caret stays for the caller to place.
    void replaceRanges(const QVector<Replacement> &replacements, bool joinPrevious = false);
    // The caret's rectangle on the screen, for what pops up beside it.
    QRect caretGlobalRect() const;
    // Where the character at offset is drawn, in the text area's own
    // coordinates (what an extension paints on); and the offset at a point.
    QRect characterRect(int offset) const;
    int offsetAt(const QPoint &point) const;
    // The state the line at `at` starts in, for the lexer of the file type; -1 when not known now.
    int lexerStateAt(int at) const;
    // The same, read from the text a little before when the colouring does not know it.
    int lexerStateReadAt(int at) const;
    // Paints the text area again, for features whose drawing changed.
    void repaintText();
    // Paints again only the lines from..to, where they are on screen.
    void repaintRange(int from, int to);
    // The offsets of the first and last characters on screen.
    QPair<int, int> visibleRange() const;
    // Asks the features for pop-up entries that belong to the place at
    // offset; they go above the designed ones.  True when any was added.
    bool addPopupEntries(QMenu *menu, int offset);

    // Features that attach to this editor (completion, closing tags, ...):
    // each is offered every key first, in the order added, and is told when
    // a key it let pass has been handled.  The editor owns them.
    void addExtension(EditorExtension *extension);

    // The language of the text: how it is coloured, and which attached features work in it.
    FileType::Type fileType() const { return m_fileType; }
    void setFileType(FileType::Type type);
    const QList<EditorExtension *> &extensions() const { return m_extensions; }
    template <typename T> T *extension() const
    {
        for (EditorExtension *e : m_extensions)
            if (auto *t = qobject_cast<T *>(e))
                return t;
        return nullptr;
    }
    // True while a key from the keyboard is being handled, so a feature can
    // tell typing from the caret being moved or the text changed otherwise.
    bool handlingKey() const { return m_handlingKey; }

Q_SIGNALS:
    void textChanged();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &globalPos);
    void overwriteModeChanged(bool overwrite);
    void caretMoved();
    // The text changed: at `at`, `removed` characters gave way to `added`
    // (offsets before the change; restyling alone is no change).
    void contentsChanged(int at, int removed, int added);
    // The pop-up is wanted at a place: a right click, or Shift+F10 or the
    // Menu key with the caret there.
    void popupRequested(int offset, const QPoint &globalPos);

Q_SIGNALS:
    // The editor lost the keyboard focus (popups close).
    void focusLost();
    // Other lines came on screen: the view scrolled or changed its size.
    void viewMoved();

private:
    friend class EditorWidget;
    bool offerKey(QKeyEvent *event);
    // A press, move or release of the mouse over the text, before the widget
    // acts on it: true when a feature took it.
    bool offerMouse(QMouseEvent *event);
    void keyHandled(QKeyEvent *event);

    QPointer<EditorWidget> m_widget;
    QVector<QPair<int, int>> m_hiddenLines;
    QList<EditorExtension *> m_extensions;
    bool m_handlingKey = false;
    int m_knownLength = 0;
    bool m_loading = false;
    FileType::Type m_fileType = FileType::Type::Html;
};
