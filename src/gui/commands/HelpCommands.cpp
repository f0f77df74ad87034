/*
 * Opens the help viewer, the tips and the About box; the last two are modal, while the viewer is
 * one window that stays open and is reused.
 */
#include "gui/commands/HelpCommands.h"

#include "gui/help/HelpDialogs.h"

void HelpCommands::showContents()
{
    showHelp(false);
}

void HelpCommands::showHelpOnHelp()
{
    showHelp(true);
}

void HelpCommands::showTips()
{
    TipsDialog dialog(m_tips, m_parent);
    dialog.exec();
}

void HelpCommands::showAbout()
{
    AboutDialog dialog(m_parent);
    dialog.exec();
}

void HelpCommands::showHelp(bool helpOnHelp)
{
    // The QPointer becomes null once the viewer is destroyed, and the next call builds a new one.
    auto *viewer = qobject_cast<HelpViewer *>(m_helpViewer.data());
    if (!viewer) {
        viewer = new HelpViewer(m_parent);
        m_helpViewer = viewer;
    }
    viewer->showHelp(HelpViewer::locateHelpFile(m_helpFile),
                     helpOnHelp ? HelpViewer::Topic::HelpOnHelp : HelpViewer::Topic::Contents);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
