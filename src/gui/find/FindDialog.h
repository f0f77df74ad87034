#pragma once

#include "core/find/FindEngine.h"

#include <QDialog>

class HtmlEditor;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Find/Change over the active document.  The only state of its own is the
// Find button's caption: "&Find" starts at the top, "&Find Next" continues
// behind the occurrence selected last.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    FindDialog(HtmlEditor *editor, QWidget *frame);

    QLineEdit *findEdit() const { return m_find; }
    QLineEdit *changeEdit() const { return m_change; }
    QCheckBox *matchCaseBox() const { return m_case; }
    QCheckBox *wholeWordBox() const { return m_whole; }
    QPushButton *findButton() const { return m_cmdFind; }
    QPushButton *changeButton() const { return m_cmdChange; }
    QPushButton *changeAllButton() const { return m_cmdChangeAll; }
    QPushButton *closeButton() const { return m_cmdClose; }

    static const QString FindCaption;
    static const QString FindNextCaption;

private:
    void findClicked();
    void changeClicked();
    void changeAllClicked();
    void findTextChanged();
    void updateChangeButton();
    void updateChangeAllButton();
    void findInDocument(qsizetype start);
    FindEngine::Options options() const;
    void inform(const QString &title, const QString &text);

    HtmlEditor *m_editor;
    QLineEdit *m_find;
    QLineEdit *m_change;
    QCheckBox *m_case;
    QCheckBox *m_whole;
    QPushButton *m_cmdFind;
    QPushButton *m_cmdChange;
    QPushButton *m_cmdChangeAll;
    QPushButton *m_cmdClose;
};
