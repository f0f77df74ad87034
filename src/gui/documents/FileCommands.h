#pragma once

#include <QString>

class DocumentWindow;
class MainFrame;
class QAction;

// Open, save, save as, the save-changes question, recent files and inserting
// a text file.  Nothing the user typed is ever lost: a write either replaces
// the file whole or leaves it as it was, and says why it failed.
class FileCommands
{
public:
    explicit FileCommands(MainFrame &frame) : m_frame(frame) {}

    void openDocument();
    // Opens path in a new window; on failure tells the user and makes none.
    DocumentWindow *openNamedFile(const QString &path);
    // The chosen name, or "" when the user cancelled.
    QString askSaveAsName(const QString &proposed);
    bool saveDocument();
    bool saveAs();
    // The close query of a document window; false refuses the close.
    bool saveChangesQuestion(DocumentWindow *w);
    void openRecentFile(const QString &name, bool fromFrameMenu);
    void addRecentFile(const QString &name);
    // Fills the frame's and every open window's entries; a window still
    // loading is not among them yet, so it is passed in.
    void updateRecentFileMenus(DocumentWindow *loading = nullptr);
    void insertTextFile();

    static const QString OpenFilter;
    static const QString SaveFilter;

private:
    bool writeDocument(DocumentWindow *w, const QString &name);
    void fillRecentMenu(QAction *const items[5], const QStringList &entries);

    MainFrame &m_frame;
};
