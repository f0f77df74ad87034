#pragma once

#include "core/filetype/FileType.h"

#include <QObject>
#include <QString>

class HtmlEditor;
class QKeyEvent;
class QMouseEvent;
class QMenu;
class QPainter;
class QRect;

// A feature that attaches to one editor and can be switched off: the editor
// offers it every key before handling it and tells it about keys it let
// pass.  Its logic lives in core; this side only reads and edits through
// the editor.
class EditorExtension : public QObject
{
    Q_OBJECT
public:
    explicit EditorExtension(HtmlEditor *editor);

    HtmlEditor *editor() const { return m_editor; }
    // Working: switched on, and of use in the document's file type.
    bool isEnabled() const { return m_enabled && m_fits; }
    void setEnabled(bool on);
    // The editor's file type changed.
    void setFileType(FileType::Type type);

    // True when the key was consumed: the editor does nothing more with it.
    virtual bool keyPress(QKeyEvent *event);
    // A mouse press, move or release over the text, in the text area's
    // coordinates; true when taken (the widget then does nothing with it).
    virtual bool mouse(QMouseEvent *event);
    // After the editor handled a key this feature let pass.
    virtual void keyHandled(QKeyEvent *event);
    // Draws over the text once it is painted; first..last are the offsets on
    // screen, so a feature draws only what shows.
    virtual void paint(QPainter &painter, int first, int last);
    // A column of the gutter of its own, this wide in pixels; none by default.
    virtual int gutterColumnWidth() const;
    // Paints its column beside a 1-based line.
    virtual void paintGutter(QPainter &painter, const QRect &cell, int line);
    // A press in its column beside a line; true when taken.
    virtual bool gutterPressed(int line);
    // What the pointer over the character at offset should explain; empty for nothing.
    virtual QString toolTip(int offset);
    // Adds the pop-up entries that belong to the place at offset, above the
    // designed ones; true when it added any.
    virtual bool addPopupEntries(QMenu *menu, int offset);

protected:
    virtual void enabledChanged(bool on);
    // Whether the feature is of use in a file type; every one by default.
    virtual bool fitsType(FileType::Type type) const;
    // The file type changed and the feature works before and after.
    virtual void fileTypeChanged();

private:
    HtmlEditor *m_editor;
    bool m_enabled = true;
    bool m_fits = true;
};
