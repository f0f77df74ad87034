/*
 * Shows one folder of the file system as a tree and turns keys, menu choices and in-place edits
 * into file operations and signals. Nearly every command starts from the view's current index,
 * read at the moment the command runs, so the selection is held by the view alone. Renames end in
 * the model's setData, which hands them to the mover if one is set and otherwise lets Qt rename
 * and report through fileRenamed. Creating and trashing act on the disk directly and emit a signal
 * only after success. The tree has no root until setRoot is called.
 */
#include "gui/site/FolderPanel.h"

#include "gui/platform/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

// The file system as the panel shows it; a rename typed in the tree goes to the mover when there is one.
class FolderPanel::Model : public QFileSystemModel
{
public:
    using QFileSystemModel::QFileSystemModel;
    // Empty until setMover is called; every use tests it first, because calling an empty
    // std::function throws.
    FolderPanel::Mover mover;

    // Takes over only a real change of the name column while a mover is set. Other edits, an empty
    // or unchanged name and a name with a slash fall through to Qt's own handling. The mover's
    // answer is returned as the result of the edit.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        const QString name = value.toString().trimmed();
        if (!mover || role != Qt::EditRole || index.column() != 0 || name.isEmpty() || name == fileName(index)
            || name.contains(QLatin1Char('/')))
            return QFileSystemModel::setData(index, value, role);
        // The new name stays in the same folder: /site/a.html renamed to b.html calls the mover
        // with /site/a.html and /site/b.html.
        const QString from = filePath(index);
        return mover(from, QFileInfo(from).absolutePath() + QLatin1Char('/') + name);
    }
};

FolderPanel::FolderPanel(QWidget *parent) : QDockWidget(QStringLiteral("Folder"), parent)
{
    setObjectName(QStringLiteral("FolderPanel"));
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 2, 2);
    m_title = new QLabel(bar);
    auto *choose = new QToolButton(bar);
    choose->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    choose->setToolTip(QStringLiteral("Choose Folder..."));
    choose->setAutoRaise(true);
    connect(choose, &QToolButton::clicked, this, &FolderPanel::chooseRootRequested);
    row->addWidget(m_title, 1);
    row->addWidget(choose);
    // Replaces the dock's normal title bar, so the folder name and the choose button take the
    // place of the window title.
    setTitleBarWidget(bar);

    m_model = new Model(this);
    m_model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
    // QFileSystemModel is read-only by default, and then neither F2 nor the Rename command could
    // open an editor.
    m_model->setReadOnly(false);
    // The signal gives the folder and two bare names, so they are joined into full paths here. It
    // comes from Qt's own rename, which the mover path bypasses.
    connect(m_model, &QFileSystemModel::fileRenamed, this,
            [this](const QString &folder, const QString &from, const QString &to) {
                Q_EMIT renamed(QDir(folder).filePath(from), QDir(folder).filePath(to));
            });
    m_view = new QTreeView(this);
    m_view->setModel(m_model);
    // Leaves just the name; size, type and date are the model's further columns.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_view->hideColumn(c);
    m_view->setHeaderHidden(true);
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(0, Qt::AscendingOrder);
    // Limits in-place editing to the edit key, so a double click is free to open the file.
    m_view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees key presses before the tree does, which lets Delete, Enter and the menu key
    // be handled ahead of its defaults.
    m_view->installEventFilter(this);
    connect(m_view, &QTreeView::activated, this, &FolderPanel::activated);
    connect(m_view, &QTreeView::customContextMenuRequested, this, &FolderPanel::contextMenu);
    setWidget(m_view);
}

void FolderPanel::setRoot(const QString &folder)
{
    // setRootPath returns the folder's index, and the view must be rooted there too, or it would
    // show the whole file system.
    const QModelIndex root = m_model->setRootPath(folder);
    m_view->setRootIndex(root);
    // The last part of the path is the title, "site" for /home/me/site. The root directory has no
    // such part, so its whole path is shown.
    m_title->setText(QDir(folder).dirName().isEmpty() ? folder : QDir(folder).dirName());
    m_title->setToolTip(folder);
}

void FolderPanel::setMover(const Mover &mover)
{
    m_model->mover = mover;
}

// Works only through a mover, unlike rename, which has Qt to fall back on. The entry keeps its own
// name: /site/a.html moved to /site/img becomes /site/img/a.html.
void FolderPanel::moveTo()
{
    const QModelIndex i = m_view->currentIndex();
    if (!i.isValid() || !m_model->mover)
        return;
    const QString from = m_model->filePath(i);
    FileDialogSpec spec;
    spec.title = QStringLiteral("Move to");
    spec.folder = true;
    spec.directory = QFileInfo(from).absolutePath();
    const auto folder = Prompts::current().fileName(this, spec);
    // Cancelling, or choosing the folder the entry is already in, leaves everything as it was.
    if (!folder || QDir::cleanPath(*folder) == QFileInfo(from).absolutePath())
        return;
    m_model->mover(from, QDir(*folder).filePath(QFileInfo(from).fileName()));
}

QString FolderPanel::root() const
{
    return m_model->rootPath();
}

QString FolderPanel::currentPath() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? m_model->filePath(i) : root();
}

// The folder that new entries and Find in Files apply to: a folder stands for itself, a file for
// its parent, so /site/css/a.css gives /site/css.
QString FolderPanel::folderOfCurrent() const
{
    const QModelIndex i = m_view->currentIndex();
    if (!i.isValid())
        return root();
    return m_model->isDir(i) ? m_model->filePath(i) : QFileInfo(m_model->filePath(i)).absolutePath();
}

// Folders are ignored here because the tree expands them itself on a double click, and eventFilter
// does so for Enter.
void FolderPanel::activated(const QModelIndex &index)
{
    if (index.isValid() && !m_model->isDir(index))
        Q_EMIT openRequested(m_model->filePath(index));
}

bool FolderPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Requires no modifier, so combinations such as Shift+Delete pass on to the view.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            moveToTrash();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The Enter that ends a rename reaches the view from its editor: it only ends the rename.
            if (!m_view->hasFocus())
                return false;
            const QModelIndex i = m_view->currentIndex();
            if (i.isValid() && m_model->isDir(i))
                m_view->setExpanded(i, !m_view->isExpanded(i));
            else
                activated(i);
            return true;
        }
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            // visualRect and the view's own context menu signal both use viewport coordinates,
            // which is what contextMenu expects.
            contextMenu(m_view->visualRect(m_view->currentIndex()).center());
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void FolderPanel::contextMenu(const QPoint &at)
{
    // The menu lives on the stack; exec blocks until it closes, and the chosen action runs before
    // it is destroyed.
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("&New File...")), &QAction::triggered, this, [this] { newEntry(false); });
    connect(menu.addAction(QStringLiteral("New &Folder...")), &QAction::triggered, this, [this] { newEntry(true); });
    connect(menu.addAction(QStringLiteral("&Rename")), &QAction::triggered, this, &FolderPanel::rename);
    QAction *move = menu.addAction(QStringLiteral("&Move to..."));
    move->setEnabled(m_model->mover && m_view->currentIndex().isValid());
    connect(move, &QAction::triggered, this, &FolderPanel::moveTo);
    connect(menu.addAction(QStringLiteral("Move to &Trash")), &QAction::triggered, this, &FolderPanel::moveToTrash);
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Find in &Files...")), &QAction::triggered, this,
            [this] { Q_EMIT findInFilesRequested(folderOfCurrent()); });
    QAction *browser = menu.addAction(QStringLiteral("View in &Browser"));
    const QModelIndex i = m_view->currentIndex();
    browser->setEnabled(i.isValid() && !m_model->isDir(i));
    connect(browser, &QAction::triggered, this, [this] { Q_EMIT viewInBrowserRequested(currentPath()); });
    menu.exec(m_view->viewport()->mapToGlobal(at));
}

void FolderPanel::newEntry(bool folder)
{
    const QString where = folderOfCurrent();
    const auto name = Prompts::current().text(
        this, TextInputSpec{folder ? QStringLiteral("New Folder") : QStringLiteral("New File"), QStringLiteral("Name:"),
                            folder ? QString() : QStringLiteral("untitled.html")});
    if (!name || name->trimmed().isEmpty())
        return;
    const QString path = QDir(where).filePath(name->trimmed());
    if (QFileInfo::exists(path)) {
        Prompts::current().warn(this, QStringLiteral("HTML Quendle!"), QStringLiteral("%1 already exists.").arg(path));
        return;
    }
    bool ok = false;
    if (folder) {
        ok = QDir().mkdir(path);
    } else {
        QFile f(path);
        // NewOnly makes the open fail if the file has appeared since the check above, so existing
        // content is not truncated. The file closes at the end of this block, before anyone is
        // asked to open it.
        ok = f.open(QIODevice::NewOnly | QIODevice::WriteOnly);
    }
    if (!ok) {
        Prompts::current().warn(this, QStringLiteral("HTML Quendle!"),
                                QStringLiteral("%1 could not be made.").arg(path));
        return;
    }
    if (!folder)
        Q_EMIT openRequested(path);
}

// Only opens the editor; the rename happens in Model::setData once the typed name is committed.
void FolderPanel::rename()
{
    const QModelIndex i = m_view->currentIndex();
    if (i.isValid())
        m_view->edit(i);
}

void FolderPanel::moveToTrash()
{
    const QModelIndex i = m_view->currentIndex();
    if (!i.isValid())
        return;
    // The path is taken before the question and the move, since the index may no longer be valid
    // after them.
    const QString path = m_model->filePath(i);
    if (!Prompts::current().askYesNo(this, QStringLiteral("HTML Quendle!"),
                                     QStringLiteral("Move %1 to the trash?").arg(path), QMessageBox::Question))
        return;
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash)) {
        Prompts::current().warn(this, QStringLiteral("HTML Quendle!"),
                                QStringLiteral("%1 could not be moved to the trash.").arg(path));
        return;
    }
    Q_EMIT trashed(path);
}
