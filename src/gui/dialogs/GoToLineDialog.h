#pragma once

#include <QDialog>

class QSpinBox;
class QPushButton;

// Asks for a line between 1 and the last, preset to the caret's line.  OK
// stays disabled while the field holds no line of the document.
class GoToLineDialog : public QDialog
{
    Q_OBJECT
public:
    GoToLineDialog(int current, int last, QWidget *parent = nullptr);
    int line() const;

private:
    QSpinBox *m_line;
    QPushButton *m_ok;
};
