#pragma once

#include "core/check/PageProblems.h"
#include "core/documents/DocumentFile.h"
#include "core/filetype/FileType.h"
#include "gui/menus/MenuBuilder.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class HtmlEditor;
class PreviewPane;
class QSplitter;

// One document: its editor and its own copy of the document menus, whose
// check marks (Uppercase Tags, Word Wrap and the three frame switches) are
// this window's alone.
class DocumentWindow : public QWidget
{
    Q_OBJECT
public:
    using CommandHandler = std::function<void(const MenuEntry &, DocumentWindow *)>;

    DocumentWindow(const CommandHandler &handler, QWidget *parent = nullptr);
    ~DocumentWindow() override;

    HtmlEditor *editor() const { return m_editor; }
    const BuiltMenus &menus() const { return m_menus; }
    // The pop-up for a place when the editor's features add entries there
    // (above the designed HTML pop-up, after a separator); none when the
    // designed pop-up stands alone.
    std::unique_ptr<QMenu> popupMenu(int offset);

    int slot() const;
    void setTag(const QString &tag) { m_tag = tag; }
    QString tag() const { return m_tag; }

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption);

    // The exact path the document was opened or saved under; empty while untitled.
    QString filePath() const { return m_filePath; }
    // Reopen with Encoding needs a file to read again: greyed until there is one.
    void setFilePath(const QString &path);
    // Where the document's relative references resolve: its file's folder, else the home folder.
    QString folder() const;
    // Where root-relative references ("/img/a.png") resolve; the document's folder until the site says.
    QString siteRoot() const { return m_siteRoot ? m_siteRoot() : folder(); }
    void setSiteRoot(const std::function<QString()> &root) { m_siteRoot = root; }
    // How the file was encoded, so an unchanged document saves byte for byte.
    DocumentFile::Format fileFormat() const { return m_format; }
    void setFileFormat(const DocumentFile::Format &format)
    {
        m_format = format;
        Q_EMIT formatChanged(this);
    }

    // The text as last read from or written to the file, and its exact bytes:
    // a document whose text is still that writes those bytes back unchanged.
    void setFileBaseline(const QString &text, const QByteArray &bytes)
    {
        m_baselineText = text;
        m_baselineBytes = bytes;
    }
    const QString &baselineText() const { return m_baselineText; }
    const QByteArray &baselineBytes() const { return m_baselineBytes; }
    bool isBinary() const { return m_binary; }
    // The file as the editor last read or wrote it, and whether the user kept
    // their text after another program changed the file (the next Save asks).
    DocumentFile::DiskStamp diskStamp() const { return m_diskStamp; }
    void setDiskStamp(const DocumentFile::DiskStamp &stamp) { m_diskStamp = stamp; }
    bool keptAgainstDisk() const { return m_keptAgainstDisk; }
    void setKeptAgainstDisk(bool kept) { m_keptAgainstDisk = kept; }
    void setBinary(bool binary) { m_binary = binary; }

    // The last Check Page of this document.
    using PageCheck = PageProblems::Check;
    const PageCheck &pageCheck() const { return m_pageCheck; }
    PageCheck &pageCheck() { return m_pageCheck; }
    void pageCheckChanged() { Q_EMIT checkChanged(this); }

    bool isChecked(const char *name, int index = -1) const;
    void setChecked(const char *name, int index, bool checked);

    bool tagsUppercase() const;
    bool wordWrap() const;
    void setWordWrap(bool wrap);
    // The View switches: the check mark and the editor together.
    void setSyntaxColors(bool on);
    // The language the document is edited in; View > File Type shows it.
    FileType::Type fileType() const;
    void setFileType(FileType::Type type);
    void setLineNumbers(bool on);
    // The rendered page beside the source; false (and why) when no pane can
    // be made, which greys the entry.
    bool setPreviewShown(bool on, QString *why = nullptr);
    PreviewPane *previewPane() const { return m_preview; }
    void setPreviewFollows(bool on);
    // Where the pane finds the unsaved text of the files the page links.
    void setOpenText(const std::function<std::optional<QString>(const QString &)> &openText) { m_openText = openText; }

    // Asked before the window closes; false refuses the close.
    void setCloseQuery(const std::function<bool(DocumentWindow *)> &query) { m_closeQuery = query; }
    // Closes without asking (the question was already answered).
    void closeApproved();

Q_SIGNALS:
    void closed(DocumentWindow *window);
    void captionChanged(DocumentWindow *window);
    void formatChanged(DocumentWindow *window);
    void checkChanged(DocumentWindow *window);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    HtmlEditor *m_editor;
    BuiltMenus m_menus;
    QString m_tag;
    QString m_filePath;
    DocumentFile::Format m_format;
    PageCheck m_pageCheck;
    QSplitter *m_splitter = nullptr;
    PreviewPane *m_preview = nullptr;
    QString m_baselineText;
    QByteArray m_baselineBytes;
    bool m_binary = false;
    DocumentFile::DiskStamp m_diskStamp;
    bool m_keptAgainstDisk = false;
    std::function<bool(DocumentWindow *)> m_closeQuery;
    std::function<QString()> m_siteRoot;
    std::function<std::optional<QString>(const QString &)> m_openText;
    bool m_approved = false;
    bool m_closedEmitted = false;
};
