#pragma once

#include <QDockWidget>

class DocumentWindow;
class QTreeWidget;

// The "Problems" panel docked at the bottom of the frame: the last Check
// Page result of the active document, one row per problem.  Enter or a
// double-click puts the caret at the problem; Escape returns to the editor.
class ProblemsPanel : public QDockWidget
{
    Q_OBJECT
public:
    explicit ProblemsPanel(QWidget *parent = nullptr);

    // Shows the document's last result, or nothing.
    void showFor(DocumentWindow *doc);
    QTreeWidget *list() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void goTo(int row);

    QTreeWidget *m_list;
    DocumentWindow *m_doc = nullptr;
};
