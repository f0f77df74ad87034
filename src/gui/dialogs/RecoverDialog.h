#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// Offers the documents an editor that ended without saving left behind.
// Recover and Discard end it with their own result; closing it otherwise
// decides nothing, and the journals are offered again at the next start.
class RecoverDialog : public QDialog
{
    Q_OBJECT
public:
    enum Choice { Later = 0, RecoverAll = 1, DiscardAll = 2 };
    RecoverDialog(const QStringList &lines, QWidget *parent);

    QListWidget *list() const { return m_list; }
    QPushButton *recoverButton() const { return m_recover; }
    QPushButton *discardButton() const { return m_discard; }

private:
    QListWidget *m_list;
    QPushButton *m_recover;
    QPushButton *m_discard;
};
