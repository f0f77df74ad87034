#pragma once

#include "core/documents/DocumentFile.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DiskChanges;
class DocumentManager;
class DocumentWindow;
class QAction;
class QPrinter;
class QWidget;
struct BuiltMenus;

// Open, save, save as, the save-changes question, recent files, inserting a
// text file and printing.  Nothing the user typed is ever lost: a write
// either replaces the file whole or leaves it as it was, and says why it failed.
class FileCommands
{
public:
    FileCommands(DocumentManager &documents, QWidget *parent) : m_documents(documents), m_parent(parent) {}

    // Watches the files documents stand for; set once by the dispatcher.
    void setDiskChanges(DiskChanges *changes) { m_diskChanges = changes; }

    // The frame's own File menu, whose recent entries are kept with the windows'.
    void setFrameMenus(const BuiltMenus *menus) { m_frameMenus = menus; }

    void openDocument();
    // Opens path in a new window; on failure tells the user and makes none.
    DocumentWindow *openNamedFile(const QString &path);
    // Reads the file into a window that is not shown yet, asking nothing: no
    // window when reading fails or the size would need a question first.
    DocumentWindow *readQuietly(const QString &path);
    // Reads the window's file again in one of TextEncoding::reopenChoices(),
    // asking first when that would discard unsaved changes.
    void reopenWithEncoding(DocumentWindow *w, int choice);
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

    // Where printing goes; by default the system's default printer.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    void setPrinterFactory(const PrinterFactory &factory) { m_printerFactory = factory; }
    void printActiveDocument();

    // Where Open, Save As and Insert Text File start: the active document's
    // folder, else the folder last used, else the user's home.
    QString startFolder() const;

    static const QString OpenFilter;
    static const QString SaveFilter;

private:
    // The bytes of text in format; when the encoding cannot hold some of it,
    // asks whether to save as UTF-8 or with character references (changing
    // format or text), nothing when the user cancels.
    std::optional<QByteArray> encodeOrAsk(QString &text, DocumentFile::Format &format, const QString &name);
    DocumentWindow *windowFor(const QString &path, const DocumentFile::ReadResult &read);
    bool writeDocument(DocumentWindow *w, const QString &name);
    void rememberFolder(const QString &chosen);
    // A file over the large-file size is read only when the user says yes.
    bool agreeToSize(const QString &path);
    // Save and Save As after the name is known.
    bool saveUnder(DocumentWindow *w, const QString &name);

    DocumentManager &m_documents;
    QWidget *m_parent;
    const BuiltMenus *m_frameMenus = nullptr;
    DiskChanges *m_diskChanges = nullptr;
    PrinterFactory m_printerFactory;
};
