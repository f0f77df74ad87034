#pragma once

#include "core/documents/DocumentRegistry.h"
#include "gui/documents/FileCommands.h"
#include "gui/shell/DocumentCommands.h"
#include "gui/shell/MenuBuilder.h"
#include "core/tags/Templates.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class DocumentWindow;
class HtmlEditor;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QToolBar;

// The frame: the document area, the two toolbars, the status bar, the frame's
// own menus, and the one place where menu commands are dispatched.
class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainFrame(QWidget *parent = nullptr);
    ~MainFrame() override;

    DocumentWindow *newDocument();
    // A new document window in the lowest free slot, loaded but not shown.
    DocumentWindow *makeDocumentWindow();
    QMdiSubWindow *showDocument(DocumentWindow *w);
    FileCommands &files() { return m_files; }
    // Where printing goes; by default the system's default printer.
    void setPrinterFactory(const DocumentCommands::PrinterFactory &factory) { m_commands.setPrinterFactory(factory); }
    DocumentCommands &commands() { return m_commands; }
    DocumentWindow *activeDocument() const;
    QList<DocumentWindow *> documents() const;
    DocumentRegistry &registry() { return m_registry; }

    void applyScreenFont(HtmlEditor *editor) const;

    QMdiArea *mdiArea() const { return m_mdi; }
    QToolBar *toolEdit() const { return m_toolEdit; }
    QToolBar *toolHtml() const { return m_toolHtml; }
    const BuiltMenus &frameMenus() const { return m_frameMenus; }
    QString helpFilePath() const { return m_helpFile; }

    // Runs a menu command; origin is the document whose menu was used, if any.
    void runCommand(const MenuEntry &entry, DocumentWindow *origin);
    void arrange(int code);
    void editToolbarClicked(const QString &key);
    // Files named on the command line open instead of the first untitled document.
    void setStartupFiles(const QStringList &paths) { m_startupFiles = paths; }
    // The toolbar's dispatch: runs the button's command, then hands the keyboard back to the editor.
    void htmlToolbarClicked(const QString &key);

    // The clock behind the time stamps; replaceable for tests.
    void setClock(const Templates::Clock &clock) { m_clock = clock; }

    // Refreshes the Caps Lock, Insert and Num Lock panels and the date.
    void updateStatusPanels();
    QAction *htmlToolButton(const QString &key) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void loadDocumentWindow(DocumentWindow *w);
    void documentClosed(DocumentWindow *w);
    void updateMenuBar();
    void fillWindowList(DocumentWindow *owner);
    void setFrameSwitch(int index, bool visible);
    void buildHtmlToolbar();
    void buildEditToolbar();

    QMdiArea *m_mdi;
    QToolBar *m_toolEdit;
    QToolBar *m_toolHtml;
    QLabel *m_panelText;
    QLabel *m_panelCaps;
    QLabel *m_panelIns;
    QLabel *m_panelNum;
    QLabel *m_panelDate;
    BuiltMenus m_frameMenus;
    DocumentRegistry m_registry;
    QPointer<QWidget> m_menuOwner;
    QString m_helpFile;
    Templates::Clock m_clock;
    FileCommands m_files;
    DocumentCommands m_commands;
    QStringList m_startupFiles;
    bool m_loaded = false;
};
