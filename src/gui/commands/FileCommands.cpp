/*
 * Runs the File menu: it opens, saves and prints documents and keeps the recent-file menus filled.
 * Opening goes through a size question and a read into windowFor, which builds the window and
 * records the text and bytes it came from as its baseline. Saving goes through writeDocument,
 * which compares the editor with that baseline, encodes only changed text and moves the baseline
 * on after a successful write. Null or false results mean that the user declined or that something
 * failed, and callers use them to skip the steps that should follow success.
 */
#include "gui/commands/FileCommands.h"

#include "core/Version.h"
#include "core/documents/DocumentFile.h"
#include "core/documents/DocumentRegistry.h"
#include "core/documents/RecentFiles.h"
#include "core/documents/TextEncoding.h"
#include "core/filetype/FileType.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/UserPaths.h"
#include "gui/commands/DiskChanges.h"
#include "gui/documents/DocumentManager.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/menus/MenuBuilder.h"
#include "gui/output/Printing.h"
#include "gui/platform/Prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

// Caption and pattern alternate, parted by bars, so entries must stay in pairs. The first pattern,
// *.htm*, takes in both .htm and .html names.
const QString FileCommands::OpenFilter =
    QStringLiteral("HTML Files (*.htm, *.html)|*.htm*|Text File (*.txt)|*.txt|All File (*.*)|*.*");
const QString FileCommands::SaveFilter =
    QStringLiteral("HTML Files (*.htm)|*.htm|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

namespace {

const QString kErrorOpening = Product::Name + QStringLiteral(" Error Opening File");
const QString kErrorSaving = Product::Name + QStringLiteral(" Error Saving File");

// filterIndex counts the pairs of OpenFilter from 1: Open passes 1 for HTML files, Insert Text
// File passes 2 for text files.
FileDialogSpec openSpec(const QString &title, int filterIndex, const QString &directory)
{
    FileDialogSpec spec;
    spec.title = title;
    spec.directory = directory;
    spec.filter = FileCommands::OpenFilter;
    spec.filterIndex = filterIndex;
    spec.mustExist = true;
    return spec;
}

// Entry 0 of items is shown along with the file entries, and a null there means this menu has no
// recent section. Files fill items 1 to 4, so with two names items 3 and 4 are left as they were.
void fillRecentMenu(QAction *const items[5], const QStringList &entries)
{
    if (!items[0])
        return;
    items[0]->setVisible(true);
    for (int p = 1; p <= entries.size() && p <= 4; ++p) {
        QString caption = entries.at(p - 1);
        // Qt takes a single & in an action's text as a mnemonic mark, so R&D.htm is set as
        // R&&D.htm to be shown correctly. The action's data keeps the unescaped path, which is the
        // one that can be opened.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        items[p]->setText(caption);
        items[p]->setData(entries.at(p - 1));
        items[p]->setVisible(true);
    }
}

} // namespace

void FileCommands::openDocument()
{
    const auto chosen = Prompts::current().fileName(m_parent, openSpec(QStringLiteral("Open"), 1, startFolder()));
    if (!chosen)
        return;
    // The folder is kept even when the file then fails to open, so the user can pick again from
    // the same place.
    rememberFolder(*chosen);
    // The file is read before it is recorded, so a file that cannot be read
    // does not enter the recent list.
    if (openNamedFile(*chosen))
        addRecentFile(*chosen);
}

QString FileCommands::startFolder() const
{
    // Never the program's own folder, where a user cannot save.
    if (const DocumentWindow *w = m_documents.activeDocument(); w && !w->filePath().isEmpty())
        return QFileInfo(w->filePath()).absolutePath();
    const QString last = SettingsStore::instance().fetchSetting(SettingKeys::Options, SettingKeys::LastFolder);
    // The stored folder may have been removed or renamed since, so it counts only while it is
    // still a directory.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return UserPaths::home();
}

void FileCommands::rememberFolder(const QString &chosen)
{
    SettingsStore::instance().storeSetting(SettingKeys::Options, SettingKeys::LastFolder,
                                           QFileInfo(chosen).absolutePath());
}

// True means go on and read. A file of exactly LargeFileBytes still passes without a question;
// only a larger one asks.
bool FileCommands::agreeToSize(const QString &path)
{
    const DocumentFile::FileCheck check = DocumentFile::inspect(path);
    if (!check.ok || check.size <= DocumentFile::LargeFileBytes)
        return true; // reading says what is wrong, if anything
    // The division drops the remainder, so a file of 150.9 MB is shown as 150 MB.
    return Prompts::current().askYesNo(
        m_parent, Product::Name,
        QLatin1Char('[') + path + QStringLiteral("] is ") + QString::number(check.size / (1024 * 1024))
            + QStringLiteral(" MB. Opening it may take a while and much memory.\n\nOpen it anyway?"),
        QMessageBox::Question);
}

// Returns null both when the user declines a large file and when reading fails, but only the
// failure brings up a message. Callers record the file as recent only when they get a window.
DocumentWindow *FileCommands::openNamedFile(const QString &path)
{
    if (!agreeToSize(path))
        return nullptr;
    const DocumentFile::ReadResult r = DocumentFile::read(path);
    if (!r.ok) {
        Prompts::current().warn(m_parent, kErrorOpening,
                                QStringLiteral("An error ocured while opening the file\r\n[") + path
                                    + QStringLiteral("].\r\n") + r.error);
        return nullptr;
    }
    DocumentWindow *w = windowFor(path, r);
    m_documents.show(w);
    return w;
}

// Nothing in the window changes until the question is answered and the read has succeeded, so
// declining or a failed read leaves the text and its unsaved changes as they were.
void FileCommands::reopenWithEncoding(DocumentWindow *w, int choice)
{
    const auto &choices = TextEncoding::reopenChoices();
    if (!w || choice < 0 || choice >= choices.size() || w->filePath().isEmpty())
        return;
    const QByteArray name = choices[choice].name;
    const QString shown = TextEncoding::displayName(name, false);
    if (m_documents.isDirty(w)) {
        const bool discard = Prompts::current().askYesNo(
            m_parent, Product::Name,
            QLatin1Char('[') + w->filePath() + QStringLiteral("] has changes that are not saved. Reading it again as ")
                + shown + QStringLiteral(" discards them.\n\nReopen it anyway?"),
            QMessageBox::Warning);
        if (!discard)
            return;
    }
    const DocumentFile::ReadResult r = DocumentFile::read(w->filePath());
    if (!r.ok) {
        Prompts::current().warn(m_parent, kErrorOpening,
                                QStringLiteral("An error ocured while opening the file\r\n[") + w->filePath()
                                    + QStringLiteral("].\r\n") + r.error);
        return;
    }
    // The read has already decoded the bytes in its own way; that result is passed over and the
    // raw bytes are decoded again with the chosen encoding.
    const DocumentFile::Decoded d = DocumentFile::decode(r.bytes, name);
    w->setFileFormat(d.format);
    // Format, baseline and editor text must come from the same decoding. Otherwise writeDocument
    // would compare against the wrong text and miss that an untouched document can be written back
    // byte for byte.
    w->setFileBaseline(d.text, r.bytes);
    w->setDiskStamp(DocumentFile::stampOf(w->filePath()));
    w->setKeptAgainstDisk(false);
    w->editor()->loadText(d.text);
    // Cleared after loadText, so that a change reported by the load itself does not leave the
    // document marked as unsaved.
    m_documents.setDirty(w, false);
}

// Treats a file over the limit like an unreadable one and returns null, where openNamedFile would
// ask. The caller has to show the window.
DocumentWindow *FileCommands::readQuietly(const QString &path)
{
    const DocumentFile::FileCheck check = DocumentFile::inspect(path);
    if (!check.ok || check.size > DocumentFile::LargeFileBytes)
        return nullptr;
    const DocumentFile::ReadResult r = DocumentFile::read(path);
    return r.ok ? windowFor(path, r) : nullptr;
}

// Shared by openNamedFile and readQuietly, so both give a window the same state. It expects a read
// that succeeded and does not show the window.
DocumentWindow *FileCommands::windowFor(const QString &path, const DocumentFile::ReadResult &r)
{
    DocumentWindow *w = m_documents.makeWindow();
    // The caption is only for display; the path keeps its own case, which matters on file systems
    // that tell the two apart.
    w->setCaption(path.toUpper());
    w->setFilePath(path);
    w->setFileFormat(r.content.format);
    w->setFileBaseline(r.content.text, r.bytes);
    w->setBinary(r.content.binary);
    if (m_diskChanges)
        m_diskChanges->bind(w, path);
    m_documents.applyScreenFont(w->editor());
    // The type is found from both the path and the text, and is set before the text goes into the
    // editor.
    w->setFileType(FileType::detect(path, r.content.text));
    w->editor()->loadText(r.content.text);
    m_documents.setDirty(w, false);
    return w;
}

QString FileCommands::askSaveAsName(const QString &proposed)
{
    FileDialogSpec spec;
    spec.title = QStringLiteral("Save As");
    spec.filter = SaveFilter;
    spec.filterIndex = 1;
    spec.fileName = proposed;
    spec.directory = startFolder();
    spec.confirmOverwrite = true;
    spec.save = true;
    const auto chosen = Prompts::current().fileName(m_parent, spec);
    if (!chosen || chosen->isEmpty())
        return QString();
    // Folder and recent entry are recorded as soon as a name is chosen, before anything is
    // written, so they stay even when the write then fails.
    rememberFolder(*chosen);
    addRecentFile(*chosen);
    return *chosen;
}

// Writes the editor's text to name and updates format and baseline, but leaves path, caption and
// dirty flag to the caller. On false the window's format and baseline are unchanged.
bool FileCommands::writeDocument(DocumentWindow *w, const QString &name)
{
    // A copy, because encodeOrAsk may switch it to UTF-8; the window takes it over only once the
    // write has succeeded.
    DocumentFile::Format format = w->fileFormat();
    if (m_diskChanges && !m_diskChanges->mayOverwrite(w, name))
        return false;
    const QString text = w->editor()->text();
    // Unchanged text writes back exactly the bytes it came from, whatever they are
    // (mixed or stray line breaks, bytes of another encoding, binary data).
    const bool unchanged = !w->baselineBytes().isEmpty() && text == w->baselineText();
    // Also a copy: encodeOrAsk may put character references into it, while text stays what the
    // editor shows and what becomes the new baseline.
    QString written = text;
    QByteArray bytes = w->baselineBytes();
    if (!unchanged) {
        const auto encoded = encodeOrAsk(written, format, name);
        if (!encoded)
            return false;
        bytes = *encoded;
    }
    const DocumentFile::WriteResult r = DocumentFile::write(name, bytes);
    if (!r.ok) {
        Prompts::current().warn(m_parent, kErrorSaving,
                                Product::Name + QStringLiteral(" could not save the file\r\n[") + name
                                    + QStringLiteral("].\r\n") + r.error);
        return false;
    }
    w->setFileFormat(format);
    // With references written for some characters the editor keeps showing the
    // characters; saving that text again writes these same bytes.
    w->setFileBaseline(text, bytes);
    return true;
}

// Both references are in-out: Yes changes format, No changes text, and the caller must go on with
// the changed values.
std::optional<QByteArray> FileCommands::encodeOrAsk(QString &text, DocumentFile::Format &format, const QString &name)
{
    DocumentFile::Encoded e = DocumentFile::encode(text, format);
    if (e.firstUnfit < 0)
        return e.bytes;
    // Never a lossy byte: the user chooses UTF-8, references, or not to save.
    const qsizetype lineStart = e.firstUnfit == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), e.firstUnfit - 1) + 1;
    const qsizetype line = text.left(e.firstUnfit).count(QLatin1Char('\n')) + 1;
    MessageSpec spec;
    spec.title = Product::Name;
    // The arg calls bind to the one literal before them, so a %1 inside the file name is not
    // replaced.
    spec.text = QLatin1Char('[') + name + QStringLiteral("] is saved as ")
                + TextEncoding::displayName(format.encoding, false)
                + QStringLiteral(", which cannot hold some of the characters you typed (first at line %1, column %2).")
                      .arg(line)
                      .arg(e.firstUnfit - lineStart + 1)
                + QStringLiteral("\n\nSave it as UTF-8 instead?");
    spec.icon = QMessageBox::Question;
    spec.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (Prompts::current().message(m_parent, spec)) {
    case QMessageBox::Yes:
        format.encoding = TextEncoding::Utf8;
        format.bom = false;
        break;
    case QMessageBox::No:
        text = TextEncoding::withReferences(text, format.encoding);
        break;
    default:
        return std::nullopt;
    }
    // Encoded again because the format or the text has just changed. If something still does not
    // fit, nothing is returned and the file is not written.
    e = DocumentFile::encode(text, format);
    if (e.firstUnfit >= 0)
        return std::nullopt;
    return e.bytes;
}

// An empty name is how a cancelled Save As arrives, and it ends here before anything is touched.
bool FileCommands::saveUnder(DocumentWindow *w, const QString &name)
{
    if (name.isEmpty() || !writeDocument(w, name))
        return false;
    m_documents.setDirty(w, false);
    // Saved under another kind of name, it is edited as that kind.
    FileType::Type type = w->fileType();
    // Compares with the old path, so it must run before setFilePath. Going from page.htm to
    // notes.txt looks up a new type; page.htm to PAGE.HTM, or a plain Save, keeps the type the
    // window has.
    if (QFileInfo(name).suffix().compare(QFileInfo(w->filePath()).suffix(), Qt::CaseInsensitive) != 0
        && FileType::fromName(name, &type))
        w->setFileType(type);
    w->setFilePath(name);
    w->setCaption(name.toUpper());
    if (m_diskChanges)
        m_diskChanges->bind(w, name);
    return true;
}

bool FileCommands::saveDocument()
{
    DocumentWindow *w = m_documents.activeDocument();
    if (!w)
        return false;
    // A document that has no name yet is known by its caption; for it Save turns into Save As.
    return saveUnder(w, DocumentRegistry::isUntitled(w->caption()) ? askSaveAsName(QStringLiteral("Untitled"))
                                                                   : w->filePath());
}

bool FileCommands::saveAs()
{
    DocumentWindow *w = m_documents.activeDocument();
    if (!w)
        return false;
    // The exact path is proposed: its upper-cased caption may name another file.
    // The name chosen is recorded as the most recent file when it is chosen.
    return saveUnder(
        w, askSaveAsName(DocumentRegistry::isUntitled(w->caption()) ? QStringLiteral("Untitled") : w->filePath()));
}

// No lets the close go on without writing, and closing the question or Cancel refuses it. Yes
// depends on whether the write succeeded.
bool FileCommands::saveChangesQuestion(DocumentWindow *w)
{
    if (!m_documents.isDirty(w))
        return true;
    const QString caption = w->caption();
    const bool untitled = DocumentRegistry::isUntitled(caption);
    MessageSpec spec;
    spec.title = QStringLiteral("Save Changes?");
    spec.text = untitled ? QStringLiteral("The text in [") + caption
                               + QStringLiteral("] has changed.\r\nDo you want to save the changes?")
                         : QStringLiteral("The text in [") + caption
                               + QStringLiteral("]\r\nhas changed.  Do you want to save the changes?");
    spec.icon = QMessageBox::Warning;
    spec.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (Prompts::current().message(m_parent, spec)) {
    case QMessageBox::No:
        return true;
    case QMessageBox::Yes: {
        const QString name = untitled ? askSaveAsName(QStringLiteral("Untitled")) : w->filePath();
        // The user asked to save: a cancelled Save As or a failed write keeps the document open.
        return !name.isEmpty() && writeDocument(w, name);
    }
    default:
        return false;
    }
}

void FileCommands::addRecentFile(const QString &name)
{
    RecentFiles::addRecentFile(SettingsStore::instance(), name);
    updateRecentFileMenus();
}

// With an empty list the menus are left as they are, so entry 0 is not shown before there is a
// file to list.
void FileCommands::updateRecentFileMenus(DocumentWindow *loading)
{
    const QStringList entries = RecentFiles::entries(SettingsStore::instance());
    if (entries.isEmpty())
        return;
    if (m_frameMenus)
        fillRecentMenu(m_frameMenus->recentFiles, entries);
    for (DocumentWindow *w : m_documents.windows())
        fillRecentMenu(w->menus().recentFiles, entries);
    if (loading)
        fillRecentMenu(loading->menus().recentFiles, entries);
}

// A missing file is reported here, before the size question and the read, and its entry stays in
// the list.
void FileCommands::openRecentFile(const QString &name, bool fromFrameMenu)
{
    if (!QFileInfo::exists(name)) {
        Prompts::current().warn(
            m_parent, fromFrameMenu ? Product::Name + QStringLiteral(" Error Opening File!") : kErrorOpening,
            Product::Name + QStringLiteral(" could not find the file\r\n[") + name + QStringLiteral("]."));
        return;
    }
    if (openNamedFile(name))
        addRecentFile(name);
}

void FileCommands::insertTextFile()
{
    DocumentWindow *w = m_documents.activeDocument();
    if (!w)
        return;
    const auto chosen =
        Prompts::current().fileName(m_parent, openSpec(QStringLiteral("Insert Text File"), 2, startFolder()));
    if (!chosen)
        return;
    if (!agreeToSize(*chosen))
        return;
    const DocumentFile::ReadResult r = DocumentFile::read(*chosen);
    if (!r.ok) {
        Prompts::current().warn(
            m_parent, kErrorOpening,
            QStringLiteral("The file [") + *chosen
                + QStringLiteral("]\r\ncould not be opened.\r\nProbable cause: Not a valid text file"));
        return;
    }
    // Replaces the selection with the decoded text. The document keeps its own path, format and
    // baseline, so the inserted file's encoding has no effect on how it is saved.
    w->editor()->setSelectedText(r.content.text);
}

void FileCommands::printActiveDocument()
{
    DocumentWindow *doc = m_documents.activeDocument();
    if (!doc)
        return;
    const QString title = Product::Name + QStringLiteral(" Printing.");
    const QString text = doc->editor()->text();
    if (text.isEmpty()) {
        Prompts::current().warn(m_parent, title, QStringLiteral("Nothing to Print!"));
        return;
    }
    // A factory that has been set takes the place of the system's default printer entirely; when
    // it returns null the user gets the same message as with no printer installed.
    std::unique_ptr<QPrinter> printer;
    if (m_printerFactory)
        printer = m_printerFactory();
    else if (!QPrinterInfo::defaultPrinter().isNull())
        printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    if (!printer) {
        Prompts::current().warn(m_parent, title,
                                QStringLiteral("No printer is installed.\r\nInstall a printer and try again."));
        return;
    }
    printer->setDocName(doc->caption());
    // Qt keeps override cursors on a stack, so each set needs its restore; a return added between
    // the two would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int pages = Printing::renderToPrinter(text, doc->editor()->font(), *printer);
    QGuiApplication::restoreOverrideCursor();
    if (pages == 0)
        Prompts::current().warn(m_parent, title, QStringLiteral("The document could not be printed."));
}
