#pragma once

#include "core/help/Tips.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

// "HtmlQuendle! Tips.": a tip drawn at random, and another on Next Tip.
class TipsDialog : public QDialog
{
    Q_OBJECT
public:
    TipsDialog(Tips::Generator &generator, QWidget *frame);
    QLabel *tipLabel() const { return m_number; }
    QPlainTextEdit *tipsText() const { return m_text; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *closeButton() const { return m_close; }

    // Shows the tip numbered n (1 to Tips::Count).
    void showTip(int n);

private:
    void showRandomTip();
    void growTipBoxForTheLongestTip();

    Tips::Generator &m_generator;
    QLabel *m_number;
    QPlainTextEdit *m_text;
    QPushButton *m_next;
    QPushButton *m_close;
};

class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *frame);
    QPushButton *command1() const { return m_ok; }

private:
    QPushButton *m_ok;
};

// Our help viewer: the help file is HTML, shown in a browser window.
class HelpViewer : public QDialog
{
    Q_OBJECT
public:
    enum class Topic { Contents, HelpOnHelp };
    explicit HelpViewer(QWidget *parent = nullptr);
    // Shows the help file's contents, or the viewer's own help.
    void showHelp(const QString &helpFile, Topic topic);
    QTextBrowser *browser() const { return m_browser; }

    // Where the help file is: beside the executable, else in the installed data folder.
    static QString locateHelpFile(const QString &besideExecutable);

private:
    QTextBrowser *m_browser;
};
