#pragma once

#include <QDialog>

class QComboBox;

// Asks for the abbreviation to wrap the selection with; offers the last ten used.
class WrapDialog : public QDialog
{
    Q_OBJECT
public:
    WrapDialog(const QStringList &history, QWidget *parent = nullptr);
    QString abbreviation() const;
    QComboBox *combo() const { return m_combo; }

private:
    QComboBox *m_combo;
};
