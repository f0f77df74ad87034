#pragma once

#include "gui/commands/CommandDispatcher.h"
#include "gui/documents/DocumentManager.h"
#include "gui/menus/MenuBuilder.h"

#include "core/shell/CommandLine.h"
#include "core/site/Session.h"
#include <QHash>

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class LiveCheck;
class SiteWork;
class ProblemsPanel;
class QLabel;
class QMdiArea;
class QToolBar;

// The frame: the document area, the two toolbars, the status bar and the
// frame's own menus.  Documents belong to the DocumentManager and commands
// run in the CommandDispatcher; the frame only shows them.
class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainFrame(QWidget *parent = nullptr);
    ~MainFrame() override;

    DocumentManager &documents() { return *m_documents; }
    CommandDispatcher &commands() { return *m_commands; }

    QMdiArea *mdiArea() const { return m_mdi; }
    ProblemsPanel *problemsPanel() const { return m_problems; }
    SiteWork *site() const { return m_site; }
    QToolBar *toolEdit() const { return m_toolEdit; }
    QToolBar *toolHtml() const { return m_toolHtml; }
    const BuiltMenus &frameMenus() const { return m_frameMenus; }
    QString helpFilePath() const { return m_commands->help().helpFilePath(); }
    QAction *htmlToolButton(const QString &key) const;

    // Files named on the command line open instead of the first untitled document.
    void setStartupFiles(const QStringList &paths) { m_startupFiles = paths; }
    // The same with where the caret goes and standard input's text, as the
    // command line gives them.
    void setStartupPlaces(const QVector<CommandLine::File> &places, const QString &input = QString());
    // Files handed over while the editor runs (from the command line of a
    // second start): opened or activated, the caret put in place, the frame raised.
    void openPlaces(const QVector<CommandLine::File> &places, const QString &input = QString(), bool opened = false,
                    const QString &startupId = QString());
    // Reads them before the frame is shown (while the splash waits); any
    // question about them still comes when the frame shows.
    void preloadStartupFiles();

    // Refreshes the Caps Lock, Insert and Num Lock panels and the date.
    void updateStatusPanels();
    void updateCaretPanel();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    // Alt and a letter that several top menus share opens the first of them, every time.
    bool openMenuByAccessKey(QObject *watched, QEvent *event);
    void windowMade(DocumentWindow *w);
    void documentClosed();
    void updateMenuBar();
    void showFramePart(FrameSwitch which, bool visible);
    void buildHtmlToolbar();
    void buildEditToolbar();
    // A toolbar's command, then the keyboard goes back to the editor.
    void toolbarCommand(Command command, int arg);

    QMdiArea *m_mdi;
    QToolBar *m_toolEdit;
    QToolBar *m_toolHtml;
    QLabel *m_panelText;
    LiveCheck *m_liveCheck = nullptr;
    ProblemsPanel *m_problems = nullptr;
    QLabel *m_panelEncoding;
    QLabel *m_panelPosition;
    QLabel *m_panelCaps;
    QLabel *m_panelIns;
    QLabel *m_panelNum;
    QLabel *m_panelDate;
    BuiltMenus m_frameMenus;
    DocumentManager *m_documents;
    std::unique_ptr<CommandDispatcher> m_commands;
    QPointer<QWidget> m_menuOwner;
    QStringList m_startupFiles;
    QHash<QString, QPointer<DocumentWindow>> m_preloaded;
    SiteWork *m_site = nullptr;
    QVector<CommandLine::File> m_places;
    QString m_input;
    // The documents of the last run, read once, before the frame shows.
    Session::List m_session;
    QStringList m_sessionFiles;
    bool m_sessionRead = false;
    bool m_loaded = false;
};
