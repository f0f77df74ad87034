/*
 * Shows the editor's text as a page in a view widget that comes from a factory or a module loaded
 * at run time. An edit restarts a short timer, and when it fires the pane either sends the view a
 * patch or writes a scratch copy and has it loaded whole. The view is reached by method and signal
 * names through its meta-object, so one lacking a feature still works with fuller reloads. The
 * shown text and its element map must change together, because caret outlines, clicks and the next
 * patch are worked out from them. Between an edit and the next refresh the map is marked stale and
 * those lookups are skipped.
 */
#include "gui/preview/PreviewPane.h"

#include "core/check/PreviewCopy.h"
#include "core/settings/UserPaths.h"
#include "core/site/References.h"
#include "gui/editor/HtmlEditor.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QVBoxLayout>

// QtGui's own setter of the shared context, which Qt WebEngine reads.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();

namespace {

// An empty factory tests false, which is how callers know to load the module instead. It is
// returned by reference so that setViewFactory can assign to it.
PreviewPane::ViewFactory &factoryOverride()
{
    static PreviewPane::ViewFactory factory;
    return factory;
}

// Where the module is: beside a build's other plugins, beside the program, or
// where the package puts it.
QString modulePath()
{
    const QString name = QStringLiteral("libquendle-preview.so");
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList places{
        qEnvironmentVariable("QUENDLE_PREVIEW_MODULE"),
        QStringLiteral(QUENDLE_BUILD_PLUGIN_DIR) + QLatin1Char('/') + name,
        appDir + QLatin1Char('/') + name,
        appDir + QStringLiteral("/../") + QStringLiteral(QUENDLE_INSTALL_PLUGIN_DIR) + QLatin1Char('/') + name,
    };
    // The first existing file wins, so the environment variable goes before the build and install
    // places. Unset, it gives an empty string, which is skipped.
    for (const QString &p : places)
        if (!p.isEmpty() && QFileInfo(p).isFile())
            return p;
    return QString();
}

// The pane's copies are scratch, made again on every change: written
// plainly, without the wait for the disk a document's save makes.
bool writeScratch(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

using CreateFunction = QWidget *(*)(QWidget *);

// Qt WebEngine will not start without an OpenGL context shared with the
// application's, even though it draws in software here.  Qt makes that
// context at start-up only when asked before the application exists
// (Qt::AA_ShareOpenGLContexts), which costs every start ~55 ms even when no
// preview is ever opened; made here, the first pane pays instead.
bool prepareSharedContext(QString *why)
{
    // Also true for each pane after the first, which reuses the context made below.
    if (qt_gl_global_share_context())
        return true;
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        *why = QStringLiteral("The preview needs OpenGL, which is not available here.");
        return false;
    }
    // Set only once creation has succeeded; after a failure no shared context is recorded, and the
    // next attempt tries again.
    qt_gl_set_global_share_context(context); // lives as long as the program
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}

QWidget *loadView(QWidget *parent, QString *why)
{
    // Kept for the whole run, so the module is resolved once. A failure leaves create null, and
    // the next pane looks for the module afresh.
    static QLibrary library;
    static CreateFunction create = nullptr;
    if (!create) {
        const QString path = modulePath();
        if (path.isEmpty()) {
            *why = PreviewPane::unavailableReason();
            return nullptr;
        }
        // Must come before the module is loaded, as that brings in Qt WebEngine.
        if (!prepareSharedContext(why))
            return nullptr;
        library.setFileName(path);
        // Resolving loads the library first if needed, so a null result covers both a failed load
        // and a missing function; errorString tells which.
        create = reinterpret_cast<CreateFunction>(library.resolve("quendle_preview_create"));
        if (!create) {
            *why =
                QStringLiteral("The preview needs Qt WebEngine, which could not be loaded: ") + library.errorString();
            return nullptr;
        }
    }
    return create(parent);
}

} // namespace

void PreviewPane::setViewFactory(const ViewFactory &factory)
{
    factoryOverride() = factory;
}

// An empty answer means only that a factory is set or a module file exists. Loading it can still
// fail, and create then gives the reason.
QString PreviewPane::unavailableReason()
{
    if (factoryOverride() || !modulePath().isEmpty())
        return QString();
    return QStringLiteral("The preview needs Qt WebEngine and the editor's preview module, which are not installed.");
}

// The view is made without a parent and gets one when the constructor adds it to the layout.
// Returns null on failure; why may be null, so the reason is gathered in a local string first.
PreviewPane *PreviewPane::create(HtmlEditor *editor, int slot, const std::function<QString()> &folder, QWidget *parent,
                                 QString *why)
{
    QString reason;
    QWidget *view = factoryOverride() ? factoryOverride()(nullptr, &reason) : loadView(nullptr, &reason);
    if (!view) {
        if (why)
            *why = reason;
        return nullptr;
    }
    return new PreviewPane(view, editor, slot, folder, parent);
}

PreviewPane::PreviewPane(QWidget *view, HtmlEditor *editor, int slot, const std::function<QString()> &folder,
                         QWidget *parent)
    : QWidget(parent), m_view(view), m_editor(editor), m_slot(slot), m_folder(folder)
{
    setObjectName(QStringLiteral("panePreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_pause.setSingleShot(true);
    m_pause.setInterval(300);
    connect(&m_pause, &QTimer::timeout, this, &PreviewPane::refresh);
    // Each edit restarts the 300 ms wait: keys at 0, 200 and 400 ms give one refresh at 700. The
    // map turns stale at once, even in a hidden pane, since its offsets no longer fit the text.
    connect(editor, &HtmlEditor::textChanged, this, [this] {
        m_mapStale = true;
        if (isVisible())
            m_pause.start();
    });
    // The outline follows once the caret rests, never on every key.
    m_caretRest.setSingleShot(true);
    m_caretRest.setInterval(150);
    connect(&m_caretRest, &QTimer::timeout, this, &PreviewPane::outlineCaret);
    connect(editor, &HtmlEditor::caretMoved, this, [this] {
        if (m_following && isVisible())
            m_caretRest.start();
    });
    if (m_view->metaObject()->indexOfSignal("elementClicked(int)") >= 0)
        connect(m_view, SIGNAL(elementClicked(int)), this, SLOT(elementClicked(int)));
    // Queued because the view may refuse while refresh is still inside its call to patch; run
    // directly, showAll would replace the map under it.
    if (m_view->metaObject()->indexOfSignal("patchRefused()") >= 0)
        connect(m_view, SIGNAL(patchRefused()), this, SLOT(showAll()), Qt::QueuedConnection);
    if (m_view->metaObject()->indexOfSignal("reloadWanted()") >= 0)
        connect(m_view, SIGNAL(reloadWanted()), this, SLOT(showAll()), Qt::QueuedConnection);
}

namespace {

// The signature must be in Qt's normalized form, without spaces after commas, or it is not found.
bool hasMethod(QObject *view, const char *signature)
{
    return view->metaObject()->indexOfMethod(signature) >= 0;
}

} // namespace

void PreviewPane::setFollowing(bool on)
{
    m_following = on;
    if (hasMethod(m_view, "setFollowing(bool)"))
        QMetaObject::invokeMethod(m_view, "setFollowing", Q_ARG(bool, on));
    if (on && isVisible())
        outlineCaret();
}

void PreviewPane::outlineCaret()
{
    m_caretRest.stop();
    // While typing goes on the map waits for the page it belongs to.
    if (!m_following || m_mapStale || !hasMethod(m_view, "outline(int)"))
        return;
    QMetaObject::invokeMethod(m_view, "outline", Q_ARG(int, m_map.elementAt(m_editor->caretPosition())));
}

// The index counts elements of the page shown. With a stale map it would select the wrong text:
// ten characters typed above an element put its offsets ten short.
void PreviewPane::elementClicked(int index)
{
    if (!m_following || m_mapStale || index < 0 || index >= m_map.count())
        return;
    m_editor->select(m_map.nameStartOf(index), m_map.nameEndOf(index));
    m_editor->setFocus();
}

void PreviewPane::linkedChanged(const QString &path)
{
    m_linkedEdited.insert(path);
    if (isVisible())
        m_pause.start();
}

// Points the page's local style sheets and scripts at scratch copies wherever they have unsaved
// text. It also rebuilds m_linked, from each such file's path to the URL the page uses for it,
// which refresh relies on.
QString PreviewPane::withOpenLinks(const QString &text)
{
    m_linked.clear();
    if (!m_openText)
        return text;
    const QString folder = m_folder();
    QString out = text;
    const QVector<References::Reference> refs = References::inPage(text);
    // Last first, so earlier offsets stay right.
    for (auto it = refs.crbegin(); it != refs.crend(); ++it) {
        const References::Reference &r = *it;
        const bool sheet = r.kind == References::Kind::Href && r.element == QLatin1String("link");
        const bool script = r.kind == References::Kind::Src && r.element == QLatin1String("script");
        if (!sheet && !script)
            continue;
        const References::Target target = References::resolve(r.value, folder, QString());
        if (target.where != References::Target::Where::Local)
            continue;
        // Recorded even with no unsaved text, so that refresh can later tell the view which URL an
        // edited sheet replaces. The copy's URL takes its place below once that is written.
        m_linked.insert(target.path, QUrl::fromLocalFile(target.path).toString());
        const std::optional<QString> unsaved = m_openText(target.path);
        if (!unsaved)
            continue;
        QString copyText = *unsaved;
        if (sheet) {
            // The copy lives elsewhere: its own relative url()s still lead to the sheet's folder.
            QString sheetFolder = QUrl::fromLocalFile(QFileInfo(target.path).absolutePath()).toString();
            if (!sheetFolder.endsWith(QLatin1Char('/')))
                sheetFolder += QLatin1Char('/');
            const QVector<References::Reference> urls = References::inStyleSheet(copyText);
            for (auto u = urls.crbegin(); u != urls.crend(); ++u) {
                const QUrl resolved = QUrl(sheetFolder).resolved(QUrl(u->value));
                copyText.replace(u->start, u->end - u->start, resolved.toString());
            }
        }
        // Hashing the whole path keeps two sheets both called main.css apart, and gives the same
        // file the same copy name each time.
        const QString name = QString::fromLatin1(
            QCryptographicHash::hash(target.path.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
        const QString copy = UserPaths::previewFolder() + QStringLiteral("/pane-") + QString::number(m_slot)
                             + QLatin1Char('-') + name + QLatin1Char('.') + QFileInfo(target.path).suffix();
        // If the copy cannot be written, the page keeps its own link to the file on disk.
        if (!writeScratch(copy, copyText.toUtf8()))
            continue;
        m_linked[target.path] = QUrl::fromLocalFile(copy).toString();
        out.replace(r.start, r.end - r.start, m_linked[target.path]);
    }
    return out;
}

QString PreviewPane::writeCopy(const QString &text)
{
    QString folderUrl = QUrl::fromLocalFile(m_folder()).toString();
    if (!folderUrl.endsWith(QLatin1Char('/')))
        folderUrl += QLatin1Char('/');
    const QString dir = UserPaths::previewFolder();
    // Made before withOpenLinks runs, as that writes its copies here too.
    QDir().mkpath(dir);
    const QString copy = dir + QStringLiteral("/pane-") + QString::number(m_slot) + QStringLiteral(".html");
    // The byte order mark makes the page read as UTF-8 whatever charset it declares.
    const QByteArray bytes =
        QByteArray("\xEF\xBB\xBF") + PreviewCopy::withBase(withOpenLinks(text), folderUrl).toUtf8();
    return writeScratch(copy, bytes) ? copy : QString();
}

void PreviewPane::refresh()
{
    m_pause.stop();
    const QString text = m_editor->text();
    // The elements shown must have been read by HTML's rules (not XML's) to be patched by them.
    if (!m_shown || !m_shownAsHtml || m_editor->fileType() != FileType::Type::Html
        || !hasMethod(m_view, "patch(int,QString,int,QString,QStringList,int)")) {
        showText(text);
        return;
    }
    if (text != m_shownText) {
        const std::optional<PreviewPatch> patch = PreviewMap::patch(m_map, m_shownText, text);
        if (!patch) {
            showText(text);
            return;
        }
        // The map is moved to the new text before the call, because the name and the caret's
        // element sent with the patch are looked up in it.
        m_shownText = text;
        m_map.apply(*patch);
        m_mapStale = false;
        QMetaObject::invokeMethod(m_view, "patch", Q_ARG(int, patch->index), Q_ARG(QString, m_map.nameOf(patch->index)),
                                  Q_ARG(int, patch->removed), Q_ARG(QString, patch->content),
                                  Q_ARG(QStringList, patch->names),
                                  Q_ARG(int, m_map.elementAt(m_editor->caretPosition())));
    }
    // The copy on disk is left behind until the page is loaded anew (the view asks for that
    // rather than reload it itself).
    if (m_linkedEdited.isEmpty())
        return;
    // Style sheets are fetched again; a script edited runs only in a page loaded anew.
    const QHash<QString, QString> before = m_linked;
    QStringList sheets;
    // A script, or a file the shown page did not link, needs the full load.
    for (const QString &path : std::as_const(m_linkedEdited))
        if (!path.endsWith(QLatin1String(".css"), Qt::CaseInsensitive) || !before.contains(path)) {
            showText(text);
            return;
        }
    // Writing the copy rebuilds m_linked, so it has to precede the loop that reads the new URLs;
    // the old ones were saved in before.
    if (writeCopy(text).isEmpty() || !hasMethod(m_view, "restyle(QStringList)")) {
        showText(text);
        return;
    }
    // The list holds pairs, old URL then new. A sheet's first unsaved edit moves it from its own
    // file to the copy; later ones can give the same URL twice.
    for (const QString &path : std::as_const(m_linkedEdited))
        sheets << before.value(path) << m_linked.value(path);
    m_linkedEdited.clear();
    QMetaObject::invokeMethod(m_view, "restyle", Q_ARG(QStringList, sheets));
}

void PreviewPane::showAll()
{
    showText(m_editor->text());
}

void PreviewPane::showText(const QString &text)
{
    m_pause.stop();
    m_linkedEdited.clear();
    const QString copy = writeCopy(text);
    // The view, shown text and map are left as they were, still matching one another.
    if (copy.isEmpty())
        return;
    QMetaObject::invokeMethod(m_view, "showPage", Q_ARG(QUrl, QUrl::fromLocalFile(copy)));
    m_shown = true;
    m_shownText = text;
    // Wider than refresh's test, which wants exactly Html: a type that is neither Html nor Xml is
    // mapped by HTML's rules but loaded whole each time.
    m_shownAsHtml = m_editor->fileType() != FileType::Type::Xml;
    m_map = PreviewMap(text, m_shownAsHtml);
    m_mapStale = false;
    if (hasMethod(m_view, "setElements(QStringList,int)"))
        QMetaObject::invokeMethod(m_view, "setElements", Q_ARG(QStringList, m_map.names()),
                                  Q_ARG(int, m_map.elementAt(m_editor->caretPosition())));
}
