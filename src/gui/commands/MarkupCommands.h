#pragma once

#include <QString>

#include <functional>

class DocumentWindow;
class QWidget;

// Commands on markup already written: Edit Tag opens the dialog that made
// the tag at the caret and writes back only what changed; Tag Case converts
// the names of the selected lines' tags, or the whole page's; the structure
// commands select the next larger piece or go to a tag's partner.
class MarkupCommands
{
public:
    using StatusHandler = std::function<void(const QString &)>;
    MarkupCommands(QWidget *parent, const StatusHandler &showStatus) : m_parent(parent), m_showStatus(showStatus) {}

    void editTag(DocumentWindow *doc);
    void tagCase(DocumentWindow *doc, bool upper);
    void selectOuterElement(DocumentWindow *doc);
    void goToMatchingTag(DocumentWindow *doc);

private:
    QWidget *m_parent;
    StatusHandler m_showStatus;
};
