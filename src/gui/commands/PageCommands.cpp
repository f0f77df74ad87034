/*
 * Shows a page in the browser and runs the checks that fill a window's list of problems. A check
 * takes a copy of the text on the UI thread, works on it in the global thread pool, and comes back
 * through a future watcher to the window's PageCheck, which holds the state shared between runs. A
 * generation number there tells the newest run from older ones, and the again flag asks for one
 * more run when the current one ends.
 */
#include "gui/commands/PageCommands.h"

#include "core/Version.h"
#include "core/check/Accessibility.h"
#include "core/check/PreviewCopy.h"
#include "core/check/TypeChecks.h"
#include "core/documents/DocumentFile.h"
#include "core/markup/InPageLinks.h"
#include "core/settings/UserPaths.h"
#include "gui/documents/DocumentManager.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Prompts.h"
#include "gui/platform/TidyCheck.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>

// The launcher and the untitled folder start with working defaults, so the setters are needed only
// to replace them.
PageCommands::PageCommands(DocumentManager &documents, QWidget *parent, const std::function<void()> &showProblems)
    : m_documents(documents), m_parent(parent), m_showProblems(showProblems),
      m_launch([](const QUrl &url) { return QDesktopServices::openUrl(url); }),
      m_untitledFolder([] { return UserPaths::home(); })
{
}

void PageCommands::viewInBrowser(DocumentWindow *doc)
{
    if (!doc)
        return;
    QString target = doc->filePath();
    if (target.isEmpty() || m_documents.isDirty(doc)) {
        const QString folder = target.isEmpty() ? m_untitledFolder() : QFileInfo(target).absolutePath();
        QString folderUrl = QUrl::fromLocalFile(folder).toString();
        if (!folderUrl.endsWith(QLatin1Char('/')))
            folderUrl += QLatin1Char('/');
        const QString text = PreviewCopy::withBase(doc->editor()->text(), folderUrl);
        // A byte order mark: the browser reads UTF-8 whatever the page's own meta says.
        const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        const QString dir = UserPaths::previewFolder();
        QDir().mkpath(dir);
        // Named by slot, so viewing the same document again overwrites its earlier copy.
        target = dir + QStringLiteral("/document-") + QString::number(doc->slot()) + QStringLiteral(".html");
        const DocumentFile::WriteResult written = DocumentFile::write(target, bytes);
        if (!written.ok) {
            Prompts::current().warn(m_parent, Product::Name,
                                    QStringLiteral("The page could not be prepared for the browser:\n")
                                        + written.error);
            return;
        }
    }
    if (!m_launch(QUrl::fromLocalFile(target)))
        Prompts::current().warn(m_parent, Product::Name,
                                QStringLiteral("No web browser was found to show the page.\n\nInstall one, or set "
                                               "the desktop's default browser, and try again."));
}

void PageCommands::checkPage(DocumentWindow *doc)
{
    if (!doc)
        return;
    // Starts even while another check runs; the higher generation makes the older result be
    // dropped.
    startCheck(doc);
    if (m_showProblems)
        m_showProblems();
}

void PageCommands::recheckPage(DocumentWindow *doc)
{
    if (!doc)
        return;
    // Ten calls during one run still lead to a single further run, which reads the text as it is
    // by then.
    if (doc->pageCheck().running) {
        doc->pageCheck().again = true;
        return;
    }
    startCheck(doc);
}

void PageCommands::startCheck(DocumentWindow *doc)
{
    DocumentWindow::PageCheck &check = doc->pageCheck();
    const int generation = ++check.generation;
    check.running = true;
    check.again = false;
    doc->pageCheckChanged();

    auto promise = std::make_shared<QPromise<TidyCheck::Result>>();
    // The watcher belongs to the window: a window that closes takes it along,
    // and the result of its check is dropped.
    auto *watcher = new QFutureWatcher<TidyCheck::Result>(doc);
    // With the window as context the handler is disconnected when the window is destroyed. It is
    // connected before setFuture so that a check finishing quickly is not missed.
    QObject::connect(watcher, &QFutureWatcherBase::finished, doc, [this, doc, watcher, generation] {
        watcher->deleteLater();
        DocumentWindow::PageCheck &now = doc->pageCheck();
        // If run 3 ends after run 4 was started, 3 differs from 4 and the state is left to run 4.
        // A future without a result must not be asked for one.
        if (now.generation != generation || watcher->future().resultCount() == 0)
            return;
        const TidyCheck::Result result = watcher->result();
        now.running = false;
        now.done = true;
        now.problems = result.problems;
        now.failure = result.failure;
        doc->pageCheckChanged();
        if (now.again)
            recheckPage(doc);
    });
    watcher->setFuture(promise->future());
    promise->start();
    // Text, type and mark are copied here on the UI thread, so the worker never touches a widget.
    // QPromise cannot be copied, hence the shared pointer the task holds.
    QThreadPool::globalInstance()->start([promise, text = doc->editor()->text(), type = doc->fileType(),
                                          access = doc->isChecked("mnuViewCheckAccessibility")] {
        TidyCheck::Result result;
        using T = FileType::Type;
        result.failure = TypeChecks::noCheckReason(type);
        if (type == T::Xml) {
            result.problems = TypeChecks::xml(text);
        } else if (type == T::Json) {
            result.problems = TypeChecks::json(text);
        } else if (type == T::Css) {
            result.problems = TypeChecks::css(text);
        } else if (type == T::Html || type == T::Php) {
            // A template is checked as the page around its PHP blocks; every place stays where it is.
            const QString page = type == T::Php ? TypeChecks::phpBlanked(text) : text;
            // This replaces the whole result, failure included; the link and accessibility checks
            // add to it only when the run itself succeeded.
            result = TidyCheck::run(page);
            if (result.failure.isEmpty())
                result.problems += InPageLinks::missingTargets(page);
            if (result.failure.isEmpty() && access)
                result.problems += Accessibility::check(page);
        }
        if (result.failure.isEmpty()) {
            PageProblems::sortByPosition(result.problems);
            // Offsets are worked out in the original text, not in the blanked copy.
            PageProblems::offsetsOf(text, result.problems);
        }
        promise->addResult(result);
        promise->finish();
    });
}
