/*
 * Follows the link at the caret, or writes image sizes into the selected tags or the one at the
 * caret. Both commands read a stretch of text from the editor, find the reference or tag in it,
 * and resolve its value against the document's folder and the site root. Positions found in that
 * stretch are relative to its start, so base must be added before they are used in the editor.
 * Opening files, launching programs and reporting all go through the hooks, which are called
 * without a test and so must all be set.
 */
#include "gui/site/LinkedFiles.h"

#include "core/markup/TagEditing.h"
#include "core/site/References.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/ImageFiles.h"

#include <QFileInfo>

namespace {

// How much text around the caret is read for the reference or tag there.
constexpr int kAround = 8192;

} // namespace

// Each outcome ends in a caret move, an opened or launched target, or a status message. A file
// that was not opened gets no message from here.
void LinkedFiles::openLinked(DocumentWindow *doc)
{
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    const int caret = ed->caretPosition();
    // Near the start the stretch is cut at 0: a caret at 100 gives base 0 and offset 100, while a
    // caret at 20000 gives base 11808 and offset 8192.
    const int base = qMax(0, caret - kAround);
    const QString text = ed->textRange(base, caret + kAround);
    const auto ref = References::at(text, caret - base, doc->fileType() == FileType::Type::Css);
    if (!ref) {
        m_hooks.status(QStringLiteral("No link at the caret: put it in an href, src or url() value."));
        return;
    }
    const References::Target target = References::resolve(ref->value, doc->folder(), doc->siteRoot());
    switch (target.where) {
    case References::Target::Where::Nothing:
        m_hooks.status(QStringLiteral("The link at the caret is empty."));
        return;
    case References::Target::Where::Remote:
        if (!m_hooks.launch(QUrl(ref->value)))
            m_hooks.status(QStringLiteral("No web browser was found for ") + ref->value);
        return;
    case References::Target::Where::InPage: {
        // Searches the whole page, not the stretch around the caret, because the id can be
        // anywhere. The position found is therefore used without adding base.
        const int at = References::fragmentTarget(ed->text(), target.fragment);
        if (at < 0) {
            m_hooks.status(QStringLiteral("No element in this page has the id ") + target.fragment);
            return;
        }
        ed->setCaretPosition(at);
        ed->setFocus();
        return;
    }
    case References::Target::Where::Local:
        break;
    }
    const QFileInfo info(target.path);
    if (!info.exists()) {
        m_hooks.status(QStringLiteral("No such file: ") + target.path);
        return;
    }
    // Folders and pictures go to the desktop; any other existing file is opened in the editor.
    if (info.isDir() || References::isImagePath(target.path)) {
        if (!m_hooks.launch(QUrl::fromLocalFile(target.path)))
            m_hooks.status(QStringLiteral("No program was found to show ") + target.path);
        return;
    }
    DocumentWindow *opened = m_hooks.openFile(target.path);
    // Without a fragment the caret stays wherever opening the file left it.
    if (!opened || target.fragment.isEmpty())
        return;
    const int at = References::fragmentTarget(opened->editor()->text(), target.fragment);
    if (at < 0) {
        m_hooks.status(QStringLiteral("No element in ") + info.fileName() + QStringLiteral(" has the id ")
                       + target.fragment);
        return;
    }
    opened->editor()->setCaretPosition(at);
    opened->editor()->setFocus();
}

// Runs in three steps: collect the tags, work out each new tag from the unchanged text, then
// replace them all in one call. An image that fails is skipped without stopping the others.
void LinkedFiles::updateImageSize(DocumentWindow *doc)
{
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    QVector<TagEditing::Tag> images;
    int base = 0;
    QString text;
    if (ed->selectionLength() > 0) {
        // Every <img> that starts in the selection.
        base = ed->selectionStart();
        // An offset into the text read below, not a position in the document. The text runs on
        // past it so that a tag starting inside the selection but ending after it is still
        // complete.
        const int end = ed->selectionLength();
        text = ed->textRange(base, base + end + kAround);
        TagEditing::eachStartTag(text, [&](const TagEditing::Tag &tag, int) {
            // Tags come in text order, so the first one past the selection ends the walk.
            if (tag.start >= end)
                return false;
            if (tag.name.compare(QLatin1String("img"), Qt::CaseInsensitive) == 0)
                images.append(tag);
            return true;
        });
    } else {
        const int caret = ed->caretPosition();
        base = qMax(0, caret - kAround);
        text = ed->textRange(base, caret + kAround);
        const TagEditing::Found found = TagEditing::at(text, caret - base);
        if (found.kind == TagEditing::Kind::Image)
            images.append(found.tag);
    }
    if (images.isEmpty()) {
        m_hooks.status(QStringLiteral("No image at the caret: put it in an <img> tag, or select the images."));
        return;
    }
    QVector<HtmlEditor::Replacement> edits;
    QString why;
    int sized = 0;
    for (const TagEditing::Tag &img : std::as_const(images)) {
        const QString src = img.value(QStringLiteral("src")).trimmed();
        const References::Target target = References::resolve(src, doc->folder(), doc->siteRoot());
        QString problem;
        // Filled only when the source is present and local, and used further down only if no
        // problem was found.
        ImageFiles::Facts facts;
        if (src.isEmpty())
            problem = QStringLiteral("The image has no src.");
        else if (target.where != References::Target::Where::Local)
            problem = QStringLiteral("The image is not on this computer: ") + src;
        else if (facts = ImageFiles::read(target.path); !facts.ok)
            problem = facts.error;
        if (!problem.isEmpty()) {
            // Only the first problem is kept, as the status line has room for one reason.
            if (why.isEmpty())
                why = problem;
            continue;
        }
        // Counts images whose size was read, including those whose tag already has the right
        // values and needs no edit.
        ++sized;
        const QString tag = TagEditing::rewrite(text, img,
                                                {{QStringLiteral("width"), QString::number(facts.size.width())},
                                                 {QStringLiteral("height"), QString::number(facts.size.height())}},
                                                doc->tagsUppercase());
        if (tag != QStringView(text).mid(img.start, img.end - img.start))
            edits.prepend({base + img.start, base + img.end, tag});
        if (images.size() == 1)
            m_hooks.status(QStringLiteral("Image size: %1 × %2.").arg(facts.size.width()).arg(facts.size.height()));
    }
    if (!edits.isEmpty()) {
        const int caret = ed->caretPosition();
        ed->replaceRanges(edits);
        // The caret stays in the tag it was in.
        int moved = caret;
        for (const HtmlEditor::Replacement &r : std::as_const(edits))
            if (r.to <= caret)
                moved += int(r.text.size()) - (r.to - r.from);
        // Each tag ending at or before the caret shifts it by the change in length: if 40 to 60
        // becomes 45 characters, a caret at 70 moves to 95. A caret inside a tag stays put, and
        // the limit covers a tag that got shorter at the end of the text.
        ed->setCaretPosition(qMin(moved, ed->length()));
    }
    // With three images and one failure this reads "Sizes set for 2 of 3 images." followed by the
    // first reason. A single image has already reported its size in the loop, so only its failure
    // is left to tell.
    if (images.size() > 1)
        m_hooks.status(why.isEmpty()
                           ? QStringLiteral("Sizes set for %1 images.").arg(sized)
                           : QStringLiteral("Sizes set for %1 of %2 images. ").arg(sized).arg(images.size()) + why);
    else if (!why.isEmpty())
        m_hooks.status(why);
}
