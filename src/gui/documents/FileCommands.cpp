/*
 * Runs the file commands for the frame: opening, saving, inserting text and keeping the
 * recent-file menus current. Opening reads the file first and only then makes, fills and shows a
 * window. Both save commands settle on a name, pass it to writeDocument(), and update the window's
 * path, caption and dirty flag only after the write succeeded. Dialogs and messages go through
 * Prompts::current(), and an empty name or a null window means that the user cancelled or the step
 * failed.
 */
#include "FileCommands.h"

#include "documents/DocumentFile.h"
#include "documents/DocumentRegistry.h"
#include "documents/DocumentWindow.h"
#include "documents/RecentFiles.h"
#include "editor/HtmlEditor.h"
#include "platform/Prompts.h"
#include "settings/SettingsStore.h"
#include "shell/MainFrame.h"

#include <QAction>
#include <QFileInfo>

// Descriptions and patterns alternate, separated by bars. The filterIndex values given with these
// strings (1 and 2) depend on the order of the pairs, so reordering them means changing those too.
const QString FileCommands::OpenFilter =
    QStringLiteral("HTML Files (*.htm, *.html)|*.htm*|Text File (*.txt)|*.txt|All File (*.*)|*.*");
const QString FileCommands::SaveFilter =
    QStringLiteral("HTML Files (*.htm)|*.htm|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

namespace {

const QString kErrorOpening = QStringLiteral("HTML Quendle! Error Opening File");
const QString kErrorSaving = QStringLiteral("HTML Quendle! Error Saving File");

void warn(MainFrame &frame, const QString &title, const QString &text)
{
    MessageSpec spec;
    spec.title = title;
    spec.text = text;
    spec.icon = QMessageBox::Warning;
    spec.buttons = QMessageBox::Ok;
    Prompts::current().message(&frame, spec);
}

FileDialogSpec openSpec(const QString &title, int filterIndex)
{
    FileDialogSpec spec;
    spec.title = title;
    spec.filter = FileCommands::OpenFilter;
    spec.filterIndex = filterIndex;
    spec.mustExist = true;
    return spec;
}

} // namespace

void FileCommands::OpenDocument()
{
    const auto chosen = Prompts::current().fileName(&m_frame, openSpec(QStringLiteral("Open"), 1));
    if (!chosen)
        return;
    // The file is read before it is recorded, so a file that cannot be read
    // does not enter the recent list.
    if (DocumentWindow *w = OpenNamedFile(*chosen)) {
        AddRecentFile(*chosen);
        m_frame.registry().setDirty(w->slot(), false);
    }
}

// Returns null after telling the user when the file cannot be read; callers need no message of
// their own. Reading comes before the window is made, so a failure leaves no empty window behind.
// The recent list is left to the caller.
DocumentWindow *FileCommands::OpenNamedFile(const QString &path)
{
    const DocumentFile::ReadResult r = DocumentFile::read(path);
    if (!r.ok) {
        warn(m_frame, kErrorOpening,
             QStringLiteral("An error ocured while opening the file\r\n[") + path + QStringLiteral("].\r\n") + r.error);
        return nullptr;
    }
    DocumentWindow *w = m_frame.makeDocumentWindow();
    // The caption is for display: "/docs/Page.htm" shows as "/DOCS/PAGE.HTM", while filePath()
    // keeps the exact spelling needed to write the file again.
    w->setCaption(path.toUpper());
    w->setFilePath(path);
    w->setFileFormat(r.content.format);
    m_frame.ApplyScreenFont(w->txtHtml());
    w->txtHtml()->loadText(r.content.text);
    // Cleared after loadText(), so a change reported by the loading itself does not count as the
    // user's edit.
    m_frame.registry().setDirty(w->slot(), false);
    m_frame.showDocument(w);
    return w;
}

// A cancelled dialog and an empty name both come back as an empty string, which callers take as a
// request not to save. A chosen name enters the recent list here.
QString FileCommands::AskSaveAsName(const QString &proposed)
{
    FileDialogSpec spec;
    spec.title = QStringLiteral("Save As");
    spec.filter = SaveFilter;
    spec.filterIndex = 1;
    spec.fileName = proposed;
    spec.confirmOverwrite = true;
    spec.save = true;
    const auto chosen = Prompts::current().fileName(&m_frame, spec);
    if (!chosen || chosen->isEmpty())
        return QString();
    AddRecentFile(*chosen);
    return *chosen;
}

// Encodes the editor's text in the window's format and writes it under the given name. Path,
// caption and dirty flag are left to the caller.
bool FileCommands::writeDocument(DocumentWindow *w, const QString &name)
{
    // A local copy, handed back to the window only after a successful write, so a failed save
    // leaves the window's format as it was.
    DocumentFile::Format format = w->fileFormat();
    const QByteArray bytes = DocumentFile::encode(w->txtHtml()->Text(), format);
    const DocumentFile::WriteResult r = DocumentFile::write(name, bytes);
    if (!r.ok) {
        warn(m_frame, kErrorSaving,
             QStringLiteral("HTML Quendle! could not save the file\r\n[") + name + QStringLiteral("].\r\n") + r.error);
        return false;
    }
    w->setFileFormat(format);
    return true;
}

// False covers no active document, a cancelled name and a failed write alike. An untitled document
// is recognised by its caption and asked for a name; another one is written straight to its path.
bool FileCommands::SaveDocument()
{
    DocumentWindow *w = m_frame.ActiveDocument();
    if (!w)
        return false;
    const QString name = DocumentRegistry::IsUntitled(w->caption()) ? AskSaveAsName(QStringLiteral("Untitled"))
                                                                    : w->filePath();
    // The empty name is tested first, so writeDocument() never runs after a cancel, and the lines
    // below run only once the file is written.
    if (name.isEmpty() || !writeDocument(w, name))
        return false;
    m_frame.registry().setDirty(w->slot(), false);
    w->setFilePath(name);
    w->setCaption(name.toUpper());
    return true;
}

// Unlike SaveDocument(), this asks for a name even when the document has one, and the window then
// belongs to the new path.
bool FileCommands::SaveAs()
{
    DocumentWindow *w = m_frame.ActiveDocument();
    if (!w)
        return false;
    // The exact path is proposed: its upper-cased caption may name another file.
    const QString name =
        AskSaveAsName(DocumentRegistry::IsUntitled(w->caption()) ? QStringLiteral("Untitled") : w->filePath());
    if (name.isEmpty() || !writeDocument(w, name))
        return false;
    m_frame.registry().setDirty(w->slot(), false);
    w->setFilePath(name);
    w->setCaption(name.toUpper());
    AddRecentFile(name);
    return true;
}

// True means the document may close. An unchanged one passes without a question, No passes without
// writing, and Yes passes only when a name was given and the write succeeded.
bool FileCommands::SaveChangesQuestion(DocumentWindow *w)
{
    if (!m_frame.registry().isDirty(w->slot()))
        return true;
    const QString caption = w->caption();
    const bool untitled = DocumentRegistry::IsUntitled(caption);
    MessageSpec spec;
    spec.title = QStringLiteral("Save Changes?");
    spec.text = untitled ? QStringLiteral("The text in [") + caption
                               + QStringLiteral("] has changed.\r\nDo you want to save the changes?")
                         : QStringLiteral("The text in [") + caption
                               + QStringLiteral("]\r\nhas changed.  Do you want to save the changes?");
    spec.icon = QMessageBox::Warning;
    spec.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (Prompts::current().message(&m_frame, spec)) {
    case QMessageBox::No:
        return true;
    case QMessageBox::Yes: {
        const QString name = untitled ? AskSaveAsName(QStringLiteral("Untitled")) : w->filePath();
        // The user asked to save: a cancelled Save As or a failed write keeps the document open.
        return !name.isEmpty() && writeDocument(w, name);
    }
    // Cancel and any other answer keep the document open.
    default:
        return false;
    }
}

void FileCommands::AddRecentFile(const QString &name)
{
    RecentFiles::AddRecentFile(SettingsStore::instance(), name);
    UpdateRecentFileMenus();
}

// Entry p - 1 of the list goes to items[p], so two files fill items[1] and items[2]; items[0] is
// merely made visible along with them. At most four files are shown, however long the list is. A
// menu without items[0] is taken to have no recent-file section.
void FileCommands::fillRecentMenu(QAction *const items[5], const QStringList &entries)
{
    if (!items[0])
        return;
    items[0]->setVisible(true);
    for (int p = 1; p <= entries.size() && p <= 4; ++p) {
        QString caption = entries.at(p - 1);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        items[p]->setText(caption);
        // The unchanged path is kept as data because the text has its ampersands doubled:
        // "a&b.htm" is stored as it is but captioned "a&&b.htm".
        items[p]->setData(entries.at(p - 1));
        items[p]->setVisible(true);
    }
}

// Each window has its own copy of the menus, so the frame's and every document's are filled. The
// window passed as loading is filled in addition to those in documents(); filling one twice only
// sets the same values again. An empty list leaves the menus untouched.
void FileCommands::UpdateRecentFileMenus(DocumentWindow *loading)
{
    const QStringList entries = RecentFiles::entries(SettingsStore::instance());
    if (entries.isEmpty())
        return;
    fillRecentMenu(m_frame.frameMenus().recentFiles, entries);
    for (DocumentWindow *w : m_frame.documents())
        fillRecentMenu(w->menus().recentFiles, entries);
    if (loading)
        fillRecentMenu(loading->menus().recentFiles, entries);
}

// A vanished file gets its own message and stays in the list, which is changed only after a
// successful open.
void FileCommands::OpenRecentFile(const QString &name, bool fromFrameMenu)
{
    if (!QFileInfo::exists(name)) {
        warn(m_frame,
             fromFrameMenu ? QStringLiteral("HTML Quendle! Error Opening File!") : kErrorOpening,
             QStringLiteral("HTML Quendle! could not find the file\r\n[") + name + QStringLiteral("]."));
        return;
    }
    DocumentWindow *w = OpenNamedFile(name);
    // OpenNamedFile() has already shown the error, so this returns silently.
    if (!w)
        return;
    m_frame.ApplyScreenFont(w->txtHtml());
    m_frame.registry().setDirty(w->slot(), false);
    AddRecentFile(name);
}

// Only the text of the chosen file is used. Its format is dropped, and the document keeps its own
// path, caption and format.
void FileCommands::InsertTextFile()
{
    DocumentWindow *w = m_frame.ActiveDocument();
    if (!w)
        return;
    const auto chosen = Prompts::current().fileName(&m_frame, openSpec(QStringLiteral("Insert Text File"), 2));
    if (!chosen)
        return;
    const DocumentFile::ReadResult r = DocumentFile::read(*chosen);
    if (!r.ok) {
        warn(m_frame, kErrorOpening,
             QStringLiteral("The file [") + *chosen
                 + QStringLiteral("]\r\ncould not be opened.\r\nProbable cause: Not a valid text file"));
        return;
    }
    w->txtHtml()->setSelText(r.content.text);
}
