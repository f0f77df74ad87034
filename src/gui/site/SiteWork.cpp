/*
 * Joins the folder panel, the two result lists and their background jobs to the open documents.
 * Searches and link checks start here with a snapshot of the documents' texts, and their hits flow
 * from the job to its list and from there back to an editor. Moves and Replace All both treat a
 * file in one of two ways: an open document is edited in its editor and left unsaved, any other
 * file is read, changed, encoded back and written. The stored folder root, or else the panel's
 * visibility, decides which folder the commands work on.
 */
#include "gui/site/SiteWork.h"

#include "core/site/SiteLinks.h"

#include "core/Version.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/UserPaths.h"
#include "core/text/Counted.h"
#include "gui/commands/DiskChanges.h"
#include "gui/commands/FileCommands.h"
#include "gui/commands/PageCommands.h"
#include "gui/dialogs/DialogSupport.h"
#include "gui/documents/DocumentManager.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Prompts.h"
#include "gui/site/FindInFilesDialog.h"
#include "gui/site/FolderPanel.h"
#include "gui/site/SiteSearchJob.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// The files whose links a site check reads and a move rewrites: pages, templates and style sheets.
QStringList sitePages()
{
    return SiteSearch::typePatterns(QStringLiteral("*.html;*.htm;*.xhtml;*.shtml;*.php;*.css"));
}

} // namespace

// The docks belong to the frame, the jobs to this object. All lasting connections are made here,
// apart from those of the find dialog, which is made when first needed.
SiteWork::SiteWork(const Parts &parts)
    : QObject(parts.frame), m_parts(parts), m_panel(new FolderPanel(parts.frame)),
      m_results(new SearchResults(parts.frame)), m_job(new SiteSearchJob(this)),
      m_links(new SearchResults(parts.frame, SearchResults::Mode::Links)), m_linkJob(new SiteSearchJob(this)),
      m_linked({[this](const QString &path) { return openFile(path); },
                [this](const QUrl &url) { return m_parts.page.launch(url); }, parts.showStatus})
{
    using namespace SettingKeys;
    QMainWindow *frame = parts.frame;
    frame->addDockWidget(Qt::LeftDockWidgetArea, m_panel);
    frame->addDockWidget(Qt::BottomDockWidgetArea, m_results);
    m_results->hide();
    // Both result docks are of one class, and QMainWindow tells docks apart by object name when it
    // saves and restores its layout.
    m_links->setObjectName(QStringLiteral("dockLinkProblems"));
    frame->addDockWidget(Qt::BottomDockWidgetArea, m_links);
    m_links->hide();
    const SettingsStore &store = SettingsStore::instance();
    const QString root = store.fetchSetting(View, FolderRoot);
    // A stored folder that is gone, or none stored, falls back to the home folder; the setting
    // itself stays as it was.
    m_panel->setRoot(QFileInfo(root).isDir() ? root : UserPaths::home());
    m_panel->setVisible(store.fetchBool(View, SettingKeys::FolderPanel, false));
    // The signal's own flag is also false when the dock is merely covered by another tab.
    // isHidden() keeps the menu tick on in that case.
    connect(m_panel, &QDockWidget::visibilityChanged, this, [this](bool) {
        for (DocumentWindow *w : m_parts.documents.windows())
            w->setChecked("mnuViewFolderPanel", -1, !m_panel->isHidden());
    });
    connect(m_panel, &FolderPanel::openRequested, this, [this](const QString &path) { openFile(path); });
    connect(m_panel, &FolderPanel::chooseRootRequested, this, &SiteWork::chooseRoot);
    connect(m_panel, &FolderPanel::findInFilesRequested, this,
            [this](const QString &folder) { findDialog()->present(folder, QString()); });
    connect(m_panel, &FolderPanel::viewInBrowserRequested, this, [this](const QString &path) {
        if (DocumentWindow *w = openFile(path))
            m_parts.page.viewInBrowser(w);
    });
    connect(m_panel, &FolderPanel::renamed, this, &SiteWork::documentsFollow);
    m_panel->setMover([this](const QString &from, const QString &to) { return moveWithLinks(from, to); });
    connect(m_panel, &FolderPanel::trashed, this, [this](const QString &path) {
        // As with a file another program deleted: the text is all that is left.
        if (DocumentWindow *w = documentFor(path))
            m_parts.diskChanges.check(w);
    });
    connect(m_job, &SiteSearchJob::found, m_results, &SearchResults::add);
    connect(m_job, &SiteSearchJob::finished, this, &SiteWork::searchFinished);
    connect(m_results, &SearchResults::stopRequested, m_job, &SiteSearchJob::cancel);
    connect(m_results, &SearchResults::openRequested, this, &SiteWork::openPlace);
    const auto backToText = [this] {
        if (DocumentWindow *w = m_parts.documents.activeDocument())
            w->editor()->setFocus();
    };
    connect(m_results, &SearchResults::leave, this, backToText);
    connect(m_linkJob, &SiteSearchJob::found, m_links, &SearchResults::add);
    connect(m_linkJob, &SiteSearchJob::progress, m_links, &SearchResults::setProgress);
    // counted() is asked for while finished is being delivered: the job sets it just before the
    // signal, and a canceled run gives 0.
    connect(m_linkJob, &SiteSearchJob::finished, this, [this](int skipped, bool canceled) {
        m_links->end(skipped, canceled, m_linkJob->counted());
        Q_EMIT linksChecked();
    });
    connect(m_links, &SearchResults::stopRequested, m_linkJob, &SiteSearchJob::cancel);
    connect(m_links, &SearchResults::openRequested, this, &SiteWork::openPlace);
    connect(m_links, &SearchResults::leave, this, backToText);
}

// A moved folder takes along the documents under it, so each open one is asked for its new path.
// With /site/a moved to /site/b, /site/a/x.html becomes /site/b/x.html; a path that comes back
// unchanged was not part of the move. Paths are made absolute first so that they compare alike.
void SiteWork::documentsFollow(const QString &from, const QString &to)
{
    const QString wanted = QFileInfo(from).absoluteFilePath();
    for (DocumentWindow *w : m_parts.documents.windows()) {
        if (w->filePath().isEmpty())
            continue;
        const QString now =
            SiteLinks::moved(QFileInfo(w->filePath()).absoluteFilePath(), wanted, QFileInfo(to).absoluteFilePath());
        if (now == QFileInfo(w->filePath()).absoluteFilePath())
            continue;
        w->setFilePath(now);
        w->setCaption(now.toUpper());
        m_parts.diskChanges.bind(w, now);
    }
}

// Returns true once the file or folder has moved, even if the user declined the link update or
// some files could not be rewritten. False means nothing was moved: the target exists, the user
// canceled or the rename failed.
bool SiteWork::moveWithLinks(const QString &fromPath, const QString &toPath)
{
    const QString from = QFileInfo(fromPath).absoluteFilePath();
    const QString to = QFileInfo(toPath).absoluteFilePath();
    if (QFileInfo::exists(to)) {
        Prompts::current().warn(m_parts.frame, Product::Name, QStringLiteral("%1 already exists.").arg(to));
        return false;
    }
    // Every file of the site whose links the move changes, read now, written after the move.
    struct Change {
        QString path; // where it was
        QVector<SiteLinks::Edit> edits;
        DocumentWindow *document = nullptr;
        std::optional<SiteSearch::FileText> file;
    };
    QVector<Change> changes;
    int links = 0;
    const QString root = QFileInfo(m_panel->root()).absoluteFilePath();
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SiteSearch::WalkOptions o;
        o.patterns = sitePages();
        // The edits are worked out while the files are still in their old places. Nothing is
        // written in this loop, so Cancel below leaves the site as it was.
        for (const QString &path : SiteSearch::walk(root, o).files) {
            Change c;
            c.path = QFileInfo(path).absoluteFilePath();
            c.document = documentFor(path);
            QString text;
            if (c.document) {
                text = c.document->editor()->text();
            } else {
                c.file = SiteSearch::read(path);
                // A file that cannot be read is left out, and its links are not in the numbers the
                // question shows.
                if (!c.file)
                    continue;
                text = c.file->text;
            }
            c.edits = SiteLinks::moveEdits(c.path, text, from, to, root);
            if (c.edits.isEmpty())
                continue;
            links += int(c.edits.size());
            changes.append(std::move(c));
        }
        QApplication::restoreOverrideCursor();
    }
    bool update = false;
    // With no link affected the move goes ahead unasked. Yes moves and updates, No only moves, and
    // Cancel or a closed box does neither.
    if (links) {
        MessageSpec ask;
        ask.title = Product::Name;
        ask.text = QStringLiteral("Update %1 in %2?")
                       .arg(counted(links, "link", "links"), counted(int(changes.size()), "file", "files"));
        ask.icon = QMessageBox::Question;
        ask.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        const int answer = Prompts::current().message(m_parts.frame, ask);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return false;
        update = answer == QMessageBox::Yes;
    }
    const bool ok = QFileInfo(from).isDir() ? QDir().rename(from, to) : QFile::rename(from, to);
    if (!ok) {
        Prompts::current().warn(m_parts.frame, Product::Name,
                                QStringLiteral("%1 could not be moved to %2.").arg(from, to));
        return false;
    }
    // Open documents get their new paths before any edit, so a later Save goes to the new place.
    documentsFollow(from, to);
    Q_EMIT moved(from, to);
    if (!update)
        return true;
    int changedLinks = 0;
    int changedFiles = 0;
    QStringList failed;
    for (const Change &c : std::as_const(changes)) {
        // The changed file may itself have moved, and c.path is where it was, so the new place is
        // needed for writing and for messages.
        const QString now = SiteLinks::moved(c.path, from, to);
        if (c.document) {
            // One undoable edit; the file waits for the user's Save.
            QVector<HtmlEditor::Replacement> edits;
            for (const SiteLinks::Edit &e : c.edits)
                edits.append({e.start, e.end, e.text});
            HtmlEditor *ed = c.document->editor();
            // Each edit that ends at or before the caret shifts it by the change in length: with
            // the caret at 50, a link at 10 to 20 replaced by 14 characters moves it to 54. Edits
            // behind the caret or around it leave it alone, and the qMin below keeps it within the
            // new text.
            int caret = ed->caretPosition();
            for (const SiteLinks::Edit &e : c.edits)
                if (e.end <= caret)
                    caret += int(e.text.size()) - (e.end - e.start);
            ed->replaceRanges(edits);
            ed->setCaretPosition(qMin(caret, ed->length()));
        } else {
            QString text = c.file->text;
            for (const SiteLinks::Edit &e : c.edits)
                text.replace(e.start, e.end - e.start, e.text);
            // Empty when the file's encoding cannot hold the new text; the file then stays as it
            // is and is named in the report.
            const auto bytes = SiteSearch::encodeBack(*c.file, text);
            if (!bytes) {
                failed << QStringLiteral("%1: the new links do not fit its encoding (%2)")
                              .arg(now, QString::fromLatin1(c.file->encoding));
                continue;
            }
            const DocumentFile::WriteResult written = DocumentFile::write(now, *bytes, {}, UserPaths::recoveryFolder());
            if (!written.ok) {
                failed << QStringLiteral("%1: %2").arg(now, written.error);
                continue;
            }
        }
        // Reached only when the edit or the write went through, so the report counts what really
        // changed.
        changedLinks += int(c.edits.size());
        ++changedFiles;
    }
    QString text = QStringLiteral("%1 in %2 changed.")
                       .arg(counted(changedLinks, "link", "links"), counted(changedFiles, "file", "files"));
    if (!failed.isEmpty())
        text += QStringLiteral("\n\nNot changed:\n") + failed.join(QLatin1Char('\n'));
    // Full success needs only the status line; any failure gets a box the user must close.
    if (failed.isEmpty())
        m_parts.showStatus(text);
    else
        Prompts::current().inform(m_parts.frame, Product::Name, text, QMessageBox::Warning);
    return true;
}

// Reads the editors' texts here, on the thread that owns them, because the check itself runs on
// pool threads. They are kept under two keys: the job looks a file up by identity, the Disk by
// absolute path.
void SiteWork::checkLinks()
{
    SiteSearchJob::Request r;
    r.folder = defaultFolder();
    r.patterns = sitePages();
    QHash<QString, QString> byPath;
    for (DocumentWindow *w : m_parts.documents.windows()) {
        if (w->filePath().isEmpty())
            continue;
        r.openTexts.insert(SiteSearch::fileIdentity(w->filePath()), w->editor()->text());
        byPath.insert(QFileInfo(w->filePath()).absoluteFilePath(), w->editor()->text());
    }
    // One answer a file for the whole run, whichever thread asks first.
    auto disk = std::make_shared<SiteLinks::Disk>(byPath);
    const QString root = QFileInfo(r.folder).absoluteFilePath();
    // Captured by value, the shared Disk lives as long as the request that holds this function.
    // With inspect set, the job ignores the query, which is left at its default.
    r.inspect = [disk, root](const QString &path, const QString &text, int *remote) {
        const SiteLinks::Result result = SiteLinks::check(QFileInfo(path).absoluteFilePath(), text, root, *disk);
        *remote = result.remote;
        return result.problems;
    };
    m_links->show();
    m_links->raise();
    m_links->begin(r.folder);
    m_linkJob->start(r);
}

SiteWork::~SiteWork() = default;

// Made on first use and kept, so its signals are connected once and a search is not started twice
// by one click.
FindInFilesDialog *SiteWork::findDialog()
{
    if (!m_dialog) {
        m_dialog = new FindInFilesDialog(m_parts.frame);
        DialogSupport::placeOverFrame(m_dialog, m_parts.frame);
        connect(m_dialog, &FindInFilesDialog::findRequested, this, &SiteWork::find);
        connect(m_dialog, &FindInFilesDialog::replaceRequested, this, &SiteWork::replaceAll);
    }
    return m_dialog;
}

// To be called for each new window, or its menu ticks would not match the others. The site root is
// handed over as a function, so it follows later changes of the panel or the setting.
void SiteWork::windowMade(DocumentWindow *w)
{
    w->setSiteRoot([this, w] { return siteRoot(w); });
    w->setChecked("mnuViewFolderPanel", -1, !m_panel->isHidden());
    w->setChecked("mnuToolsReopenDocuments", -1, reopenAtStart());
}

// origin is the window the command came from and may be null; the cases that read from it here
// test it first.
void SiteWork::command(Command command, DocumentWindow *origin)
{
    switch (command) {
    case Command::ToolsFindInFiles:
        findDialog()->present(defaultFolder(), origin ? origin->editor()->selectedText() : QString());
        break;
    case Command::ToolsReopenDocuments: {
        // The tick in the window the command came from is the new value; it is stored and then
        // copied to the other windows. Without a window it counts as off.
        const bool on = origin && origin->isChecked("mnuToolsReopenDocuments");
        SettingsStore::instance().storeBool(SettingKeys::Tools, SettingKeys::ReopenDocuments, on);
        for (DocumentWindow *w : m_parts.documents.windows())
            w->setChecked("mnuToolsReopenDocuments", -1, on);
        break;
    }
    case Command::ViewFolderPanel:
        togglePanel(origin);
        break;
    case Command::ToolsOpenLinkedFile:
        m_linked.openLinked(origin);
        break;
    case Command::ToolsCheckSiteLinks:
        checkLinks();
        break;
    case Command::ToolsUpdateImageSize:
        m_linked.updateImageSize(origin);
        break;
    default:
        break;
    }
}

void SiteWork::togglePanel(DocumentWindow *origin)
{
    // The key shows the panel and gives it the keyboard; from the panel it hides it.
    const bool focused = m_panel->isVisible() && m_panel->isAncestorOf(QApplication::focusWidget());
    if (focused) {
        setPanelShown(false);
        if (origin)
            origin->editor()->setFocus();
        return;
    }
    // With no folder ever chosen, the panel opens on the folder of the current document. This root
    // is not stored, so it does not count as the user's choice later.
    if (m_panel->isHidden() && origin && !origin->filePath().isEmpty()
        && SettingsStore::instance().fetchSetting(SettingKeys::View, SettingKeys::FolderRoot).isEmpty())
        m_panel->setRoot(QFileInfo(origin->filePath()).absolutePath());
    setPanelShown(true);
    m_panel->view()->setFocus();
    // The tree needs a current row for the arrow keys to start from, so the first one is taken if
    // there is none.
    if (!m_panel->view()->currentIndex().isValid())
        m_panel->view()->setCurrentIndex(m_panel->view()->model()->index(0, 0, m_panel->view()->rootIndex()));
}

// Shows or hides the panel, remembers that for the next start and brings the tick in every window
// into line.
void SiteWork::setPanelShown(bool shown)
{
    m_panel->setVisible(shown);
    SettingsStore::instance().storeBool(SettingKeys::View, SettingKeys::FolderPanel, shown);
    for (DocumentWindow *w : m_parts.documents.windows())
        w->setChecked("mnuViewFolderPanel", -1, shown);
}

void SiteWork::chooseRoot()
{
    FileDialogSpec spec;
    spec.title = QStringLiteral("Choose Folder");
    spec.folder = true;
    spec.directory = m_panel->root();
    // Nothing chosen leaves root and setting alone. Once a folder is stored, defaultFolder() and
    // siteRoot() answer with the panel's root even while the panel is hidden.
    if (const auto chosen = Prompts::current().fileName(m_parts.frame, spec)) {
        m_panel->setRoot(*chosen);
        SettingsStore::instance().storeSetting(SettingKeys::View, SettingKeys::FolderRoot, *chosen);
    }
}

// The folder a search or link check starts in: the panel's root if one was chosen or the panel is
// showing, else the active document's folder, else the panel's root after all, as for a document
// without a file.
QString SiteWork::defaultFolder() const
{
    if (!SettingsStore::instance().fetchSetting(SettingKeys::View, SettingKeys::FolderRoot).isEmpty()
        || !m_panel->isHidden())
        return m_panel->root();
    if (DocumentWindow *w = m_parts.documents.activeDocument(); w && !w->filePath().isEmpty())
        return QFileInfo(w->filePath()).absolutePath();
    return m_panel->root();
}

// Chosen as in defaultFolder(), but the fallback is the folder of the given document, which need
// not be the active one.
QString SiteWork::siteRoot(const DocumentWindow *doc) const
{
    if (!SettingsStore::instance().fetchSetting(SettingKeys::View, SettingKeys::FolderRoot).isEmpty()
        || !m_panel->isHidden())
        return m_panel->root();
    return doc->folder();
}

DocumentWindow *SiteWork::documentFor(const QString &path) const
{
    // One file under any of its names, as the search tells files apart: by device and inode.
    const QString wanted = SiteSearch::fileIdentity(path);
    for (DocumentWindow *w : m_parts.documents.windows())
        if (!w->filePath().isEmpty()
            && (w->filePath() == path || (!wanted.isEmpty() && SiteSearch::fileIdentity(w->filePath()) == wanted)))
            return w;
    return nullptr;
}

// Goes to the document if the file is already open under any name, so that it does not get a
// second window. Returns null if it could not be opened, and only a newly opened file joins the
// recent ones.
DocumentWindow *SiteWork::openFile(const QString &path)
{
    if (DocumentWindow *w = documentFor(path)) {
        m_parts.documents.activate(w);
        w->editor()->setFocus();
        return w;
    }
    DocumentWindow *w = m_parts.files.openNamedFile(path);
    if (w)
        m_parts.files.addRecentFile(path);
    return w;
}

void SiteWork::openPlace(const SearchResults::Place &place)
{
    DocumentWindow *w = openFile(place.path);
    if (!w)
        return;
    HtmlEditor *ed = w->editor();
    // A line that starts at offset 120 with a hit 4 units in and 3 long selects 124 to 127.
    // goToLine comes first because moving the caret afterwards would undo the selection.
    const int start = ed->offsetOfLine(place.line) + place.inLine;
    ed->goToLine(place.line);
    ed->select(start, start + place.length);
    ed->setFocus();
}

void SiteWork::find()
{
    // A replace whose search was stopped leaves this flag set, so a plain Find has to clear it or
    // it would end in a replacement.
    m_replacePending = false;
    startSearch();
}

void SiteWork::replaceAll()
{
    m_replacePending = true;
    // Taken now, as the query is in startSearch(), so typing in the dialog while the search runs
    // does not change what gets replaced.
    m_replacement = findDialog()->replacement();
    startSearch();
}

void SiteWork::startSearch()
{
    FindInFilesDialog *d = findDialog();
    d->remember();
    SiteSearchJob::Request r;
    r.folder = d->folder();
    r.patterns = d->patterns();
    r.subfolders = d->subfolders();
    r.query = d->query();
    m_query = r.query;
    // A document without a file cannot turn up in the walk and is left out. The texts are those of
    // this moment; later typing is not searched.
    for (DocumentWindow *w : m_parts.documents.windows())
        if (!w->filePath().isEmpty())
            r.openTexts.insert(SiteSearch::fileIdentity(w->filePath()), w->editor()->text());
    m_results->show();
    m_results->raise();
    m_results->begin(r.query.pattern);
    m_job->start(r);
}

void SiteWork::searchFinished(int skipped, bool canceled)
{
    m_results->end(skipped, canceled);
    Q_EMIT searchDone();
    // A canceled search has an incomplete list, so nothing is replaced. The flag stays set then on
    // purpose of order: starting a job cancels the one still running, and that one's finished
    // signal arrives here while the new replace is already pending.
    if (m_replacePending && !canceled) {
        m_replacePending = false;
        applyReplacement();
    }
}

// Asks once for all files, then goes through the list of the finished search. Each way out emits
// replaceDone, also when there was nothing to replace or the user said no.
void SiteWork::applyReplacement()
{
    const int matches = m_results->matchCount();
    const int files = m_results->fileCount();
    if (matches == 0) {
        Prompts::current().inform(m_parts.frame, Product::Name, QStringLiteral("Nothing to replace."),
                                  QMessageBox::Information);
        Q_EMIT replaceDone();
        return;
    }
    MessageSpec ask;
    ask.title = Product::Name;
    ask.text =
        QStringLiteral("Replace %1 in %2?").arg(counted(matches, "match", "matches"), counted(files, "file", "files"));
    ask.icon = QMessageBox::Question;
    ask.buttons = QMessageBox::Yes | QMessageBox::No;
    if (Prompts::current().message(m_parts.frame, ask) != QMessageBox::Yes) {
        Q_EMIT replaceDone();
        return;
    }
    const SiteSearch::Matcher matcher(m_query);
    int changed = 0;
    QStringList skipped;
    // The listed hits only say which files to visit. The matches are found anew in the text as it
    // is now, so no old offset is used.
    for (const auto &file : m_results->all()) {
        if (DocumentWindow *w = documentFor(file.path)) {
            // One undoable edit; the file waits for the user's Save.
            HtmlEditor *ed = w->editor();
            const QString text = ed->text();
            int count = 0;
            const QString after = matcher.replaced(text, m_replacement, &count);
            if (count) {
                // Only the stretch that changed, so the caret and the view stay where they were.
                int from = 0;
                // Cuts off the common start and end. For "one cat two" turned into "one cow two",
                // from stops at 5 and both ends at 7, so just "at" is replaced by "ow". Testing
                // both ends against from keeps the two parts from overlapping: "aa" turned into
                // "aaa" becomes an insertion of one "a" at 2.
                while (from < text.size() && from < after.size() && text.at(from) == after.at(from))
                    ++from;
                int end = int(text.size());
                int afterEnd = int(after.size());
                while (end > from && afterEnd > from && text.at(end - 1) == after.at(afterEnd - 1)) {
                    --end;
                    --afterEnd;
                }
                // Two characters outside the basic plane can share one half of their surrogate
                // pair, and the cut would then fall inside it. Both borders move outward to whole
                // characters; the unit taken in is the same in both texts.
                if (from > 0 && text.at(from - 1).isHighSurrogate())
                    --from;
                if (end < text.size() && text.at(end).isLowSurrogate()) {
                    ++end;
                    ++afterEnd;
                }
                const int caret = ed->caretPosition();
                // Before the changed stretch the caret stays, behind it it shifts by the change in
                // length, and inside it goes to the end of the new text. With end 7 and afterEnd
                // 9, a caret at 10 goes to 12.
                const int caretAfter = caret <= from ? caret : caret >= end ? caret + afterEnd - end : afterEnd;
                ed->replaceRange(from, end, after.mid(from, afterEnd - from), caretAfter);
                ++changed;
            }
            continue;
        }
        SiteSearch::Skip why = SiteSearch::Skip::None;
        const auto read = SiteSearch::read(file.path, &why);
        if (!read) {
            const QString reason = why == SiteSearch::Skip::Binary     ? QStringLiteral("it is a binary file now")
                                   : why == SiteSearch::Skip::TooLarge ? QStringLiteral("it is too large now")
                                                                       : QStringLiteral("it can no longer be read");
            skipped << QStringLiteral("%1: %2").arg(file.path, reason);
            continue;
        }
        // The stamp was taken when the search read the file. A different one means the user agreed
        // to a replacement in other contents, so the file is left alone and reported.
        if (read->stamp != file.stamp) {
            skipped << QStringLiteral("%1: it changed on disk since it was searched").arg(file.path);
            continue;
        }
        int count = 0;
        const QString after = matcher.replaced(read->text, m_replacement, &count);
        if (!count)
            continue;
        // The text goes back in the encoding it was read in; if the replacement has characters
        // that encoding lacks, the file is not touched.
        const auto bytes = SiteSearch::encodeBack(*read, after);
        if (!bytes) {
            skipped << QStringLiteral("%1: the replacement does not fit its encoding (%2)")
                           .arg(file.path, QString::fromLatin1(read->encoding));
            continue;
        }
        const DocumentFile::WriteResult written =
            DocumentFile::write(file.path, *bytes, {}, UserPaths::recoveryFolder());
        if (!written.ok) {
            skipped << QStringLiteral("%1: %2").arg(file.path, written.error);
            continue;
        }
        ++changed;
    }
    // Counts edited documents and written files alike, though the documents still wait to be
    // saved.
    QString text = counted(changed, "file", "files") + QStringLiteral(" changed.");
    if (!skipped.isEmpty())
        text += QStringLiteral("\n\nNot changed:\n") + skipped.join(QLatin1Char('\n'));
    Prompts::current().inform(m_parts.frame, Product::Name, text,
                              skipped.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
    Q_EMIT replaceDone();
}
