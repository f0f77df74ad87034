#include "gui/editor/EditorExtension.h"

#include "gui/editor/HtmlEditor.h"

EditorExtension::EditorExtension(HtmlEditor *editor) : QObject(editor), m_editor(editor) {}

void EditorExtension::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    enabledChanged(on);
}

bool EditorExtension::keyPress(QKeyEvent *)
{
    return false;
}

void EditorExtension::keyHandled(QKeyEvent *) {}

void EditorExtension::enabledChanged(bool) {}

void EditorExtension::paint(QPainter &, int, int) {}

QString EditorExtension::toolTip(int)
{
    return QString();
}

bool EditorExtension::addPopupEntries(QMenu *, int)
{
    return false;
}
