#include "core/Version.h"
#include "core/documents/TextEncoding.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/MenuTables.h"
#include "core/tags/HtmlCatalogue.h"
#include "gui/check/LiveCheck.h"
#include "gui/check/ProblemsPanel.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/menus/AccessKeyMenu.h"
#include "gui/platform/CharsetGuess.h"
#include "gui/platform/KeyboardIndicators.h"
#include "gui/platform/Twips.h"
#include "gui/shell/MainFrame.h"

#include "gui/platform/WindowActivation.h"
#include "gui/site/SiteWork.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

// What the frame opens as it starts: the files named on the command line and the
// last session, read while the splash waits, and files handed over later.

void MainFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_loaded)
        load();
}

void MainFrame::preloadStartupFiles()
{
    if (!m_sessionRead) {
        m_sessionRead = true;
        m_sessionFiles = m_site->sessionFiles(&m_session);
    }
    for (const QString &path : m_sessionFiles + m_startupFiles)
        if (!m_preloaded.contains(path))
            m_preloaded.insert(path, m_commands->files().readQuietly(path));
}

void MainFrame::load()
{
    m_loaded = true;
    const QString appDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(appDir);
    m_commands->help().setHelpFilePath(appDir + QStringLiteral("/qd!help.hlp"));
    updateMenuBar();
    if (!m_sessionRead) {
        m_sessionRead = true;
        m_sessionFiles = m_site->sessionFiles(&m_session);
    }
    bool opened = false;
    QSet<QString> done;
    QStringList unread;
    // The last run's documents, then the files named at start.
    for (const QString &path : m_sessionFiles + m_startupFiles) {
        if (done.contains(path))
            continue;
        done.insert(path);
        DocumentWindow *ready =
            m_preloaded.contains(path) ? m_preloaded.take(path).data() : m_commands->files().readQuietly(path);
        if (ready) {
            m_documents->show(ready);
            m_commands->files().addRecentFile(path);
            opened = true;
        } else {
            unread << path;
        }
    }
    // Files that could not be read early are opened once the frame is on
    // screen, so whatever is said of them comes over the frame.
    if (!unread.isEmpty())
        QTimer::singleShot(0, this, [this, unread] {
            for (const QString &path : unread)
                if (m_commands->files().openNamedFile(path))
                    m_commands->files().addRecentFile(path);
        });
    if (!opened)
        m_documents->newDocument();
    else if (!m_session.documents.isEmpty() || m_startupFiles.size() > 0)
        m_site->restoreViews(m_session, m_startupFiles);
    if (!m_places.isEmpty() || !m_input.isNull())
        openPlaces(m_places, m_input, true);
    // After the frame is up, so the question has the editor behind it.
    QTimer::singleShot(0, this, [this] { m_commands->recovery().offerOrphans(); });
}

void MainFrame::setStartupPlaces(const QVector<CommandLine::File> &places, const QString &input)
{
    m_places = places;
    m_input = input;
    m_startupFiles = CommandLine::pathsOf(places);
}

void MainFrame::openPlaces(const QVector<CommandLine::File> &places, const QString &input, bool opened,
                           const QString &startupId)
{
    // At start the files are open already (or said why not); only the carets are left.
    for (const auto &p : places) {
        DocumentWindow *w = nullptr;
        if (p.input) {
            w = m_documents->newDocument();
            w->editor()->setText(input);
            w->editor()->setCaretPosition(0);
        } else {
            w = opened ? m_site->documentFor(p.path) : m_site->openFile(p.path);
            if (w && opened)
                m_documents->activate(w);
        }
        if (!w || p.line < 1)
            continue;
        HtmlEditor *ed = w->editor();
        ed->goToLine(p.line);
        if (p.column > 1) {
            const int start = ed->offsetOfLine(p.line);
            const int end = p.line < ed->lineCount() ? ed->offsetOfLine(p.line + 1) - 1 : ed->length();
            ed->setCaretPosition(qMin(start + p.column - 1, end));
        }
    }
    WindowActivation::activate(this, startupId);
}
