#pragma once

#include <QDockWidget>

#include <functional>

class QFileSystemModel;
class QLabel;
class QTreeView;

// The site's folder beside the editor: a tree of its files (folders first,
// hidden ones hidden) that opens, renames, makes and trashes files, and
// starts Find in Files or the browser on them.  It keeps no file open.
class FolderPanel : public QDockWidget
{
    Q_OBJECT
public:
    explicit FolderPanel(QWidget *parent = nullptr);

    void setRoot(const QString &folder);
    QString root() const;
    QTreeView *view() const { return m_view; }
    // The file or folder the keyboard is on; the root when none.
    QString currentPath() const;
    // Renames (F2) and Move to... go through the mover when there is one: it
    // asks what it must, moves, and says whether the entry moved.
    using Mover = std::function<bool(const QString &from, const QString &to)>;
    void setMover(const Mover &mover);
    // Move to...: a folder chosen for the entry the keyboard is on.
    void moveTo();

Q_SIGNALS:
    void openRequested(const QString &path);
    void findInFilesRequested(const QString &folder);
    void viewInBrowserRequested(const QString &path);
    void chooseRootRequested();
    // A file was renamed (without a mover) or moved to the trash here, so open documents follow.
    void renamed(const QString &from, const QString &to);
    void trashed(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activated(const QModelIndex &index);
    void contextMenu(const QPoint &at);
    void newEntry(bool folder);
    void rename();
    void moveToTrash();
    QString folderOfCurrent() const;

    class Model;
    Model *m_model;
    QTreeView *m_view;
    QLabel *m_title;
};
