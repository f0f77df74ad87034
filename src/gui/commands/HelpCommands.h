#pragma once

#include "core/help/Tips.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// The Help menu: the help viewer, the tips and the About box.
class HelpCommands
{
public:
    explicit HelpCommands(QWidget *parent) : m_parent(parent) {}

    // The help file beside the executable, set when the frame loads.
    void setHelpFilePath(const QString &path) { m_helpFile = path; }
    QString helpFilePath() const { return m_helpFile; }

    void showContents();
    void showHelpOnHelp();
    void showTips();
    void showAbout();

private:
    void showHelp(bool helpOnHelp);

    QWidget *m_parent;
    QString m_helpFile;
    Tips::Generator m_tips;
    QPointer<QWidget> m_helpViewer;
};
