#pragma once

#include "core/shell/FrameSwitch.h"

#include <functional>

class DocumentManager;
class DocumentWindow;
class QWidget;

// The Options menu: the screen font, the frame switches, Uppercase Tags and
// Word Wrap.  Each choice is stored the moment it is made.
class OptionCommands
{
public:
    using FrameSwitchHandler = std::function<void(FrameSwitch, bool)>;
    OptionCommands(DocumentManager &documents, QWidget *parent, const FrameSwitchHandler &showFramePart)
        : m_documents(documents), m_parent(parent), m_showFramePart(showFramePart)
    {
    }

    void screenFontCommand();
    // Checkable actions have flipped their own mark before these run.
    void frameSwitchChanged(DocumentWindow *origin, FrameSwitch which);
    void uppercaseChanged(DocumentWindow *origin);
    void wordWrapChanged(DocumentWindow *origin);
    // The View menu's switches, kept like the Options ones.
    void syntaxColorsChanged(DocumentWindow *origin);
    void lineNumbersChanged(DocumentWindow *origin);
    void previewPaneChanged(DocumentWindow *origin);
    // For every window, as the other View switches beyond the design are.
    void previewFollowsChanged(DocumentWindow *origin);
    void checkAccessibilityChanged(DocumentWindow *origin);
    void goToLineCommand(DocumentWindow *origin);

private:
    DocumentManager &m_documents;
    QWidget *m_parent;
    FrameSwitchHandler m_showFramePart;
    // The font dialog keeps the bold and italic it last returned.
    bool m_fontDialogBold = false;
    bool m_fontDialogItalic = false;
};
