#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;

// The colour mixer: three bars, a swatch and the "#RRGGBB" code, which
// Insert puts in front of the selection given and remembers for next time.
class ColorDialog : public QDialog
{
    Q_OBJECT
public:
    ColorDialog(const QString &selection, QWidget *frame);
    // Shows the dialog; the text to put in place of the selection, or nothing when cancelled.
    std::optional<QString> ask();
    QString markup() const { return m_markup; }
    // Edit Tag: the bars set to a code's colour ("#RGB" or "#RRGGBB").
    void setCode(const QString &code);
    QString code() const;

    QScrollBar *redBar() const { return m_red; }
    QScrollBar *greenBar() const { return m_green; }
    QScrollBar *blueBar() const { return m_blue; }
    QLineEdit *txtcode() const { return m_code; }
    QWidget *colorSwatch() const { return m_swatch; }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollBar *bar(const QString &name, int top);
    void barChanged();
    void insertCode();

    QString m_selection;
    QString m_markup;
    QWidget *m_swatch;
    QScrollBar *m_red;
    QScrollBar *m_green;
    QScrollBar *m_blue;
    QLineEdit *m_code;
    QPushButton *m_insert;
    QPushButton *m_cancel;
};
