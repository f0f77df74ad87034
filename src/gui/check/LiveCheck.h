#pragma once

#include <QObject>

#include <functional>

class DocumentWindow;
class ProblemsPanel;

// While the Problems panel is open, a document is checked again 700 ms
// after typing pauses and its problems are marked in its text; closing the
// panel takes the marks away.
class LiveCheck : public QObject
{
    Q_OBJECT
public:
    using Recheck = std::function<void(DocumentWindow *)>;
    LiveCheck(ProblemsPanel *panel, const Recheck &recheck, QObject *parent = nullptr);

    // A new document window to follow.
    void watch(DocumentWindow *w);
    // The document in front changed: its marks show while the panel is open.
    void activated(DocumentWindow *w);

private:
    void showMarks(DocumentWindow *w);

    ProblemsPanel *m_panel;
    Recheck m_recheck;
    DocumentWindow *m_active = nullptr;
};
