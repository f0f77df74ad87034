#pragma once

#include <QDialog>

class HtmlEditor;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;

// The colour mixer: three bars, a swatch and the "#RRGGBB" code, which
// Insert puts in front of the selection and remembers for next time.
class ColorDialog : public QDialog
{
    Q_OBJECT
public:
    ColorDialog(HtmlEditor *editor, QWidget *frame);

    QScrollBar *redBar() const { return m_red; }
    QScrollBar *greenBar() const { return m_green; }
    QScrollBar *blueBar() const { return m_blue; }
    QLineEdit *txtcode() const { return m_code; }
    QWidget *colorSwatch() const { return m_swatch; }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QScrollBar *bar(const QString &name, int top);
    void barChanged();
    void insertCode();

    HtmlEditor *m_editor;
    QWidget *m_swatch;
    QScrollBar *m_red;
    QScrollBar *m_green;
    QScrollBar *m_blue;
    QLineEdit *m_code;
    QPushButton *m_insert;
    QPushButton *m_cancel;
};
