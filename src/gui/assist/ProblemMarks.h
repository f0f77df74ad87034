#pragma once

#include "gui/editor/EditorExtension.h"

#include <QString>
#include <QVector>

// The places of a page check's problems, underlined with a wave in the text
// (red for errors, amber for warnings), their message as the tooltip.
class ProblemMarks : public EditorExtension
{
    Q_OBJECT
public:
    struct Mark {
        int start;
        int length;
        bool error;
        QString message;
    };
    explicit ProblemMarks(HtmlEditor *editor);

    // Marks sorted by start; empty takes them all away.
    void setMarks(const QVector<Mark> &marks);
    const QVector<Mark> &marks() const { return m_marks; }

    void paint(QPainter &painter, int first, int last) override;
    QString toolTip(int offset) override;

private:
    QVector<Mark> m_marks;
};
