#pragma once

#include "core/check/PageProblems.h"

#include <QDockWidget>
#include <QPointer>

class HtmlEditor;
class QTreeWidget;

// The "Problems" panel docked at the bottom of the frame: the last Check
// Page result of the active document, one row per problem.  Enter or a
// double-click puts the caret at the problem; Escape returns to the editor.
class ProblemsPanel : public QDockWidget
{
    Q_OBJECT
public:
    explicit ProblemsPanel(QWidget *parent = nullptr);

    // Shows a check's result, or nothing; rows lead into the editor.
    void showCheck(HtmlEditor *editor, const PageProblems::Check *check);
    QTreeWidget *list() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void goTo(int row);

    QTreeWidget *m_list;
    QPointer<HtmlEditor> m_editor;
    QVector<PageProblems::Problem> m_problems;
};
