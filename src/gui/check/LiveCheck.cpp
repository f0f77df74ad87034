/*
 * Gives each watched window its own single-shot timer, which text changes start and whose timeout
 * calls the recheck callback. When a window signals a finished check, its problems become marks in
 * its editor, sorted by start offset. Both steps depend on the panel being visible: with it out of
 * sight, no recheck starts and showMarks sets an empty list.
 */
#include "gui/check/LiveCheck.h"

#include "core/check/PageProblems.h"
#include "gui/assist/ProblemMarks.h"
#include "gui/check/ProblemsPanel.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"

#include <QPointer>
#include <QTimer>

namespace {
// The pause in typing after which a page is checked again.
constexpr int kPauseMs = 700;
} // namespace

LiveCheck::LiveCheck(ProblemsPanel *panel, const Recheck &recheck, QObject *parent)
    : QObject(parent), m_panel(panel), m_recheck(recheck)
{
    connect(panel, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        // A dock tabbed behind another also reports false here, but isHidden() is true only after
        // an explicit hide, so switching tabs keeps the marks.
        if (!shown && m_panel->isHidden() && m_active)
            m_active->editor()->extension<ProblemMarks>()->setMarks({});
        else if (shown && m_active)
            showMarks(m_active);
    });
}

void LiveCheck::watch(DocumentWindow *w)
{
    auto *timer = new QTimer(w);
    timer->setSingleShot(true);
    timer->setInterval(kPauseMs);
    connect(timer, &QTimer::timeout, w, [this, w] {
        // Tested again because the panel may have closed during the pause.
        if (m_panel->isVisible())
            m_recheck(w);
    });
    connect(w->editor(), &HtmlEditor::textChanged, timer, [this, timer] {
        // Starting a running timer restarts it, so steady typing keeps postponing the check.
        if (m_panel->isVisible())
            timer->start();
    });
    connect(w, &DocumentWindow::checkChanged, this, [this, w] {
        if (w->pageCheck().done && !w->pageCheck().running)
            showMarks(w);
    });
    connect(w, &QObject::destroyed, this, [this, w] {
        if (m_active == w)
            m_active = nullptr;
    });
}

void LiveCheck::activated(DocumentWindow *w)
{
    m_active = w;
}

void LiveCheck::showMarks(DocumentWindow *w)
{
    QVector<ProblemMarks::Mark> marks;
    if (m_panel->isVisible()) {
        const QString text = w->editor()->text();
        for (const PageProblems::Problem &p : w->pageCheck().problems) {
            if (p.offset < 0)
                continue;
            marks.append(
                {p.offset, PageProblems::markLength(text, p.offset), p.kind == PageProblems::Kind::Error, p.message});
        }
        std::sort(marks.begin(), marks.end(),
                  [](const ProblemMarks::Mark &a, const ProblemMarks::Mark &b) { return a.start < b.start; });
    }
    w->editor()->extension<ProblemMarks>()->setMarks(marks);
}
