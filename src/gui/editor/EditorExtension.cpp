/*
 * Keeps the on/off state of an editor feature and supplies do-nothing defaults for its hooks, so a
 * feature overrides just those it needs. The switch and the file type decide together whether it
 * works, and enabledChanged is called only when that combined result flips.
 */
#include "gui/editor/EditorExtension.h"

#include "gui/editor/HtmlEditor.h"

// The editor is also the QObject parent and deletes the extension with itself.
EditorExtension::EditorExtension(HtmlEditor *editor) : QObject(editor), m_editor(editor) {}

void EditorExtension::setEnabled(bool on)
{
    // While the file type does not fit, switching on is only remembered; enabledChanged(true)
    // follows when setFileType brings a fitting one.
    const bool was = isEnabled();
    m_enabled = on;
    if (isEnabled() != was)
        enabledChanged(isEnabled());
}

void EditorExtension::setFileType(FileType::Type type)
{
    const bool was = isEnabled();
    m_fits = fitsType(type);
    if (isEnabled() != was)
        enabledChanged(isEnabled());
    else if (was)
        fileTypeChanged();
}

void EditorExtension::fileTypeChanged() {}

bool EditorExtension::fitsType(FileType::Type) const
{
    return true;
}

bool EditorExtension::keyPress(QKeyEvent *)
{
    return false;
}

void EditorExtension::keyHandled(QKeyEvent *) {}

void EditorExtension::enabledChanged(bool) {}

void EditorExtension::paint(QPainter &, int, int) {}

bool EditorExtension::mouse(QMouseEvent *)
{
    return false;
}

int EditorExtension::gutterColumnWidth() const
{
    return 0;
}

void EditorExtension::paintGutter(QPainter &, const QRect &, int) {}

bool EditorExtension::gutterPressed(int)
{
    return false;
}

QString EditorExtension::toolTip(int)
{
    return QString();
}

bool EditorExtension::addPopupEntries(QMenu *, int)
{
    return false;
}
