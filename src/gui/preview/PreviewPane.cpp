/*
 * Hosts a view of the rendered page and feeds it the editor's text by way of a file on disk.
 * create() takes the view from the factory when one is set, otherwise from the module's exported
 * function, and hands back a reason instead of a pane when that fails. An edit in a visible pane
 * restarts a timer, whose end calls refresh() to write the copy and point the view at it. The
 * library, its function and the shared OpenGL context are kept for the whole program, so later
 * panes reuse them.
 */
#include "gui/preview/PreviewPane.h"

#include "core/check/PreviewCopy.h"
#include "core/documents/DocumentFile.h"
#include "core/settings/UserPaths.h"
#include "gui/editor/HtmlEditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QVBoxLayout>

// QtGui's own setter of the shared context, which Qt WebEngine reads.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();

namespace {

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
    // Tried in this order, and the first that is a file wins. An unset variable gives an empty
    // entry, which the loop passes over.
    const QStringList places{
        qEnvironmentVariable("QUENDLE_PREVIEW_MODULE"),
        QStringLiteral(QUENDLE_BUILD_PLUGIN_DIR) + QLatin1Char('/') + name,
        appDir + QLatin1Char('/') + name,
        appDir + QStringLiteral("/../") + QStringLiteral(QUENDLE_INSTALL_PLUGIN_DIR) + QLatin1Char('/') + name,
    };
    for (const QString &p : places)
        if (!p.isEmpty() && QFileInfo(p).isFile())
            return p;
    return QString();
}

using CreateFunction = QWidget *(*)(QWidget *);

// The engine draws through an OpenGL context shared with the application's.
// Qt makes that context at start-up only when asked before the application
// exists (Qt::AA_ShareOpenGLContexts), which costs every start ~55 ms even
// when no preview is ever opened; made here, the first pane pays instead.
bool prepareSharedContext(QString *why)
{
    if (qt_gl_global_share_context())
        return true;
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        *why = QStringLiteral("The preview needs OpenGL, which is not available here.");
        return false;
    }
    qt_gl_set_global_share_context(context); // lives as long as the program
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}

QWidget *loadView(QWidget *parent, QString *why)
{
    static QLibrary library;
    static CreateFunction create = nullptr;
    // Once found, the function is kept and later panes go straight to the call. After a failure it
    // is still null, so the next attempt searches again.
    if (!create) {
        const QString path = modulePath();
        if (path.isEmpty()) {
            *why = PreviewPane::unavailableReason();
            return nullptr;
        }
        // Has to come before resolve(), which loads the library: the engine reads the shared
        // context.
        if (!prepareSharedContext(why))
            return nullptr;
        library.setFileName(path);
        // resolve() gives null when the library cannot be loaded and also when it lacks this name.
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

QString PreviewPane::unavailableReason()
{
    if (factoryOverride() || !modulePath().isEmpty())
        return QString();
    return QStringLiteral("The preview needs Qt WebEngine and the editor's preview module, which are not installed.");
}

PreviewPane *PreviewPane::create(HtmlEditor *editor, int slot, const std::function<QString()> &folder, QWidget *parent,
                                 QString *why)
{
    QString reason;
    // The view is made without a parent; adding it to the pane's layout makes it the pane's child,
    // deleted with it.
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
    // Edits made while the pane is hidden start no timer, so showing it again does not by itself
    // bring the page up to date.
    connect(editor, &HtmlEditor::textChanged, this, [this] {
        if (isVisible())
            m_pause.start();
    });
}

void PreviewPane::refresh()
{
    m_pause.stop();
    QString folderUrl = QUrl::fromLocalFile(m_folder()).toString();
    if (!folderUrl.endsWith(QLatin1Char('/')))
        folderUrl += QLatin1Char('/');
    const QString dir = UserPaths::previewFolder();
    QDir().mkpath(dir);
    const QString copy = dir + QStringLiteral("/pane-") + QString::number(m_slot) + QStringLiteral(".html");
    // The byte order mark makes the engine read the copy as UTF-8, whatever charset the document
    // itself declares.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + PreviewCopy::withBase(m_editor->text(), folderUrl).toUtf8();
    if (!DocumentFile::write(copy, bytes).ok)
        return;
    // Called by name, so the pane needs no header of the module. The view must offer
    // showPage(QUrl) as a slot or invokable method.
    QMetaObject::invokeMethod(m_view, "showPage", Q_ARG(QUrl, QUrl::fromLocalFile(copy)));
}
