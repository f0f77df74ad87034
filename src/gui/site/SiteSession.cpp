/*
 * Records which files are open, with caret, scroll position and window state, and puts them back
 * at the next start. sessionNow() and saveSession() serve the exit; sessionFiles() and then
 * restoreViews() serve the start. The list that sessionFiles() trims is the one restoreViews()
 * needs, since its active index counts only the files kept. All of it hangs on one setting, which
 * is on by default.
 */
#include "core/Version.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/UserPaths.h"
#include "gui/commands/DiskChanges.h"
#include "gui/commands/FileCommands.h"
#include "gui/commands/PageCommands.h"
#include "gui/documents/DocumentManager.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Prompts.h"
#include "gui/site/FindInFilesDialog.h"
#include "gui/site/FolderPanel.h"
#include "gui/site/SiteSearchJob.h"
#include "gui/site/SiteWork.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTreeView>
#include <QTreeWidget>

// The documents a clean exit leaves open, recorded and brought back at the next start.

bool SiteWork::reopenAtStart() const
{
    return SettingsStore::instance().fetchBool(SettingKeys::Tools, SettingKeys::ReopenDocuments, true);
}

Session::List SiteWork::sessionNow() const
{
    Session::List list;
    DocumentWindow *active = m_parts.documents.activeDocument();
    for (DocumentWindow *w : m_parts.documents.windows()) {
        // A document never saved has no path to reopen it by.
        if (w->filePath().isEmpty())
            continue;
        Session::Document d;
        d.path = QFileInfo(w->filePath()).absoluteFilePath();
        d.caret = w->editor()->caretPosition();
        d.firstLine = w->editor()->firstVisibleLine();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
            d.state = sub->isMinimized()   ? Session::WindowState::Minimized
                      : sub->isMaximized() ? Session::WindowState::Maximized
                                           : Session::WindowState::Normal;
            // A maximized or minimized window reports its present size; the normal geometry is the
            // one it goes back to.
            d.geometry = sub->normalGeometry().isValid() ? sub->normalGeometry() : sub->geometry();
        }
        // The index counts recorded documents, not windows, so it is taken before the append. With
        // an untitled window first and the third window active, it is 1.
        if (w == active)
            list.active = int(list.documents.size());
        list.documents.append(d);
    }
    return list;
}

void SiteWork::saveSession(const Session::List &list)
{
    if (!reopenAtStart()) {
        // The old record goes too, or turning the setting on again would bring back a stale
        // session.
        QFile::remove(Session::defaultPath());
        return;
    }
    Session::write(Session::defaultPath(), list);
}

// Rewrites the list so that it matches the returned files one to one. If the second of three files
// is gone and the third was active, the active index changes from 2 to 1.
QStringList SiteWork::sessionFiles(Session::List *list) const
{
    *list = reopenAtStart() ? Session::read(Session::defaultPath()) : Session::List{};
    QStringList files;
    QStringList gone;
    Session::List kept;
    for (int i = 0; i < list->documents.size(); ++i) {
        const Session::Document &d = list->documents[i];
        if (!QFileInfo(d.path).isFile()) {
            gone << QDir::toNativeSeparators(d.path);
            continue;
        }
        if (i == list->active)
            kept.active = int(kept.documents.size());
        kept.documents.append(d);
        files << d.path;
    }
    *list = kept;
    if (!gone.isEmpty() && m_parts.showStatus)
        m_parts.showStatus(QStringLiteral("Not reopened, no longer there: %1").arg(gone.join(QStringLiteral(", "))));
    return files;
}

// Documents without a window are passed over, and their index still counts, so list.active stays
// right.
void SiteWork::restoreViews(const Session::List &list, const QStringList &extraFiles)
{
    DocumentWindow *activate = nullptr;
    for (int i = 0; i < list.documents.size(); ++i) {
        const Session::Document &d = list.documents[i];
        DocumentWindow *w = documentFor(d.path);
        if (!w)
            continue;
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        if (sub && d.geometry.isValid() && d.state == Session::WindowState::Normal)
            sub->setGeometry(d.geometry);
        if (sub && d.state == Session::WindowState::Minimized)
            sub->showMinimized();
        // The file may have become shorter since: a caret saved at 500 in a text now 320 long goes
        // to 320. The first line is set afterwards, so the saved scroll position has the last
        // word.
        w->editor()->setCaretPosition(qMin(d.caret, w->editor()->length()));
        w->editor()->setFirstVisibleLine(d.firstLine);
        if (sub && d.state == Session::WindowState::Maximized)
            sub->showMaximized();
        if (i == list.active)
            activate = w;
    }
    // Files named at start come last and the last of them is active.
    for (const QString &f : extraFiles)
        if (DocumentWindow *w = documentFor(f))
            activate = w;
    // Activated once, after all windows are placed; if none was found, the active document stays
    // as it is.
    if (activate)
        m_parts.documents.activate(activate);
}
