#pragma once

#include <QAccessibleWidget>

class HtmlEditor;

// What assistive technology reads of an editor: its text in document
// offsets (the pieces long lines are kept in do not count), each
// character's box where it is drawn, and the character under a point.
// The widget's own interface counted the pieces and put every box on the
// first line.
class EditorAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    EditorAccessible(QWidget *widget, HtmlEditor *editor);

    // Makes editors answer with this interface; once per program.
    static void install();

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    // The unit of text around offset: [start, end).
    void unitAt(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const;
    QWidget *viewport() const;

    HtmlEditor *m_editor;
};
