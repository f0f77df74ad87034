/*
 * Lists the problems of a finished check and leads from a row back into the text. showCheck copies
 * the problems and adds one row for each in the same order, so a row's index is also its index in
 * m_problems, which goTo relies on. Sorting or filtering the rows alone would break that link.
 */
#include "gui/check/ProblemsPanel.h"

#include "core/check/PageProblems.h"
#include "gui/editor/HtmlEditor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

ProblemsPanel::ProblemsPanel(QWidget *parent)
    : QDockWidget(QStringLiteral("Problems"), parent), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("dockProblems"));
    setFeatures(QDockWidget::DockWidgetClosable);
    m_list->setObjectName(QStringLiteral("lstProblems"));
    m_list->setHeaderLabels(
        {QStringLiteral("Line"), QStringLiteral("Column"), QStringLiteral("Kind"), QStringLiteral("Message")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(true);
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { goTo(m_list->indexOfTopLevelItem(item)); });
    setWidget(m_list);
}

void ProblemsPanel::showCheck(HtmlEditor *editor, const PageProblems::Check *shown)
{
    // The old rows and problems go before the early return, so a running or absent check leaves no
    // row that leads into another document.
    m_editor = editor;
    m_list->clear();
    m_problems.clear();
    if (!shown || !shown->done) {
        setWindowTitle(shown && shown->running ? QStringLiteral("Problems: checking...") : QStringLiteral("Problems"));
        return;
    }
    const PageProblems::Check &check = *shown;
    m_problems = check.problems;
    setWindowTitle(check.failure.isEmpty() ? PageProblems::title(check.problems) : check.failure);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(check.problems.size());
    for (const PageProblems::Problem &p : check.problems)
        rows.append(new QTreeWidgetItem(
            {QString::number(p.line), QString::number(p.column),
             p.kind == PageProblems::Kind::Error ? QStringLiteral("error") : QStringLiteral("warning"), p.message}));
    m_list->addTopLevelItems(rows);
    // Line, Column and Kind fit their contents; Message, the last section, stretches over the
    // rest.
    for (int c = 0; c < 3; ++c)
        m_list->resizeColumnToContents(c);
    if (!rows.isEmpty())
        m_list->setCurrentItem(rows.first());
}

void ProblemsPanel::goTo(int row)
{
    // The QPointer turns null once the editor is destroyed, and indexOfTopLevelItem gives -1 for
    // an item it doesn't find.
    if (!m_editor || row < 0 || row >= m_problems.size())
        return;
    const PageProblems::Problem &p = m_problems.at(row);
    HtmlEditor *ed = m_editor;
    // Line and column are looked up in the present text, which may have been edited since the
    // check.
    const int at = PageProblems::offsetOf(ed->text(), p.line, p.column);
    ed->select(at, at);
    ed->setFocus();
}

bool ProblemsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Back to the editor; the panel stays, so its marks and rechecks go on.
        if (key->key() == Qt::Key_Escape) {
            if (m_editor)
                m_editor->setFocus();
            // Swallows Escape even when there is no editor to return to.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
