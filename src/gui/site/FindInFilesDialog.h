#pragma once

#include "core/site/SiteSearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "HTML Quendle! Find in Files": what to find and what to put instead, the
// folder and file types to search, and how to match.  Modeless; the last
// ten entries of each field and the check boxes are remembered.
class FindInFilesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindInFilesDialog(QWidget *parent = nullptr);

    // Opens with the folder filled in (the panel's root or the document's folder).
    void present(const QString &folder, const QString &selection);

    SiteSearch::Query query() const;
    QString replacement() const;
    void setReplacement(const QString &text);
    QString folder() const;
    QStringList patterns() const;
    bool subfolders() const;
    // Keeps the entries for the next time.
    void remember();

Q_SIGNALS:
    void findRequested();
    void replaceRequested();

private:
    bool validate();
    void browse();

    QComboBox *m_what;
    QComboBox *m_with;
    QComboBox *m_folder;
    QComboBox *m_types;
    QCheckBox *m_case;
    QCheckBox *m_word;
    QCheckBox *m_regex;
    QCheckBox *m_subfolders;
    QLabel *m_error;
    QPushButton *m_find;
};
