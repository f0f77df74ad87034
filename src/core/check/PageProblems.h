#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

// What a page check found, and where in the text each problem is.
namespace PageProblems {

enum class Kind { Error, Warning };

struct Problem {
    int line = 0;   // from 1
    int column = 0; // from 1, in code points, a tab counting one
    Kind kind = Kind::Warning;
    QString message;
    int offset = -1; // the place in the checked text, once known (offsetsOf)
};

void sortByPosition(QVector<Problem> &problems);

// The last check of one document.
struct Check {
    bool running = false;
    bool done = false;
    int generation = 0; // only the newest check's result is kept
    bool again = false; // the text changed while a check ran: check once more after it
    QVector<Problem> problems;
    QString failure;
};
// "Problems: 2 errors, 5 warnings", or "No problems found".
QString title(const QVector<Problem> &problems);
// The offset in text (LF breaks) of a line and column as the checker counts
// them; past the end of a line or the text, its end.
int offsetOf(const QString &text, int line, int column);
// offsetOf for every problem, in one pass over text (problems sorted by position).
void offsetsOf(const QString &text, QVector<Problem> &problems);
// The other way, for problems the editor's own checks find at offsets: the
// line and column of an offset as the checker counts them, the text's line
// starts read once.
class Places
{
public:
    explicit Places(QStringView text);
    // 1-based; lineStart (when asked) is where the offset's line begins.
    void at(int offset, int *line, int *column, int *lineStart = nullptr) const;

private:
    QStringView m_text;
    QVector<int> m_starts;
};
// How far a problem's mark reaches from its place: the name or word there.
int markLength(const QString &text, int offset);

} // namespace PageProblems
