#pragma once

#include "support/FrameFixture.h"
#include "support/ScriptedPrompts.h"

#include <QStringList>

// A frame with file helpers: open a file through File > Open, read the recent-files entries.
struct FileFixture : FrameFixture {
    DocumentWindow *open(const QString &p)
    {
        prompts.answerFile(p);
        trigger(doc(), "mnuFileOpen");
        return doc();
    }
    QStringList recentCaptions(const BuiltMenus &menus)
    {
        QStringList out;
        for (int i = 1; i <= 4; ++i)
            if (menus.recentFiles[i]->isVisible())
                out << menus.recentFiles[i]->data().toString();
        return out;
    }
};
