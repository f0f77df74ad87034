#pragma once

#include "core/settings/SettingsStore.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/shell/MainFrame.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// Each test gets its own settings file and state folder (recovery journals),
// so runs never see each other's choices or unsaved documents.
struct FreshSettings {
    QTemporaryDir dir;
    FreshSettings()
    {
        SettingsStore::setInstancePath(dir.filePath(QStringLiteral("settings.ini")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    }
    SettingsStore &store() { return SettingsStore::instance(); }
};

inline void trigger(DocumentWindow *w, const char *name, int index = -1)
{
    QAction *a = w->menus().action(QString::fromLatin1(name), index);
    QVERIFY2(a, name);
    a->trigger();
}

// A shown frame with its first document, its own settings, scripted prompts
// and a folder for files.  Checks that need the keyboard focus fail on their
// own if the window manager never activates the frame.
struct FrameFixture {
    FreshSettings settings;
    ScriptedPrompts prompts;
    MainFrame frame;
    QTemporaryDir files;
    bool activated = false;

    FrameFixture()
    {
        frame.show();
        activated = QTest::qWaitForWindowActive(&frame);
    }
    DocumentWindow *doc() { return frame.documents().activeDocument(); }
    HtmlEditor *ed() { return doc()->editor(); }
    bool dirty() { return frame.documents().isDirty(doc()); }
    QString path(const QString &name) const { return files.filePath(name); }
};

// Runs body on the modal dialog that opens next (waiting for it up to five
// seconds), then closes whatever modal dialog is still open, so a test never
// hangs; a missing or different dialog fails the test.
template <typename D> void onNextModal(const std::function<void(D *)> &body, int triesLeft = 500)
{
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [body, triesLeft] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && triesLeft > 0) {
            onNextModal<D>(body, triesLeft - 1);
            return;
        }
        auto *d = qobject_cast<D *>(modal);
        if (d)
            body(d);
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
        if (!d)
            QFAIL("the dialog the test waited for did not open");
    });
}
