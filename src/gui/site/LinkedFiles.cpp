#include "gui/site/LinkedFiles.h"

#include "core/markup/TagEditing.h"
#include "core/site/References.h"
#include "core/syntax/TagTokens.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/ImageFiles.h"

#include <QFileInfo>

namespace {

// How much text around the caret is read for the reference or tag there.
constexpr int kAround = 8192;

struct Sized {
    TagEditing::Tag tag;
    QString why; // empty when it has its size
    QSize size;
};

} // namespace

void LinkedFiles::openLinked(DocumentWindow *doc)
{
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    const int caret = ed->caretPosition();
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
    if (info.isDir() || References::isImagePath(target.path)) {
        if (!m_hooks.launch(QUrl::fromLocalFile(target.path)))
            m_hooks.status(QStringLiteral("No program was found to show ") + target.path);
        return;
    }
    DocumentWindow *opened = m_hooks.openFile(target.path);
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

void LinkedFiles::updateImageSize(DocumentWindow *doc)
{
    if (!doc)
        return;
    HtmlEditor *ed = doc->editor();
    QVector<Sized> images;
    int base = 0;
    QString text;
    if (ed->selectionLength() > 0) {
        // Every <img> that starts in the selection.
        base = ed->selectionStart();
        const int end = base + ed->selectionLength();
        text = ed->textRange(base, end + kAround);
        const int n = int(text.size());
        TagTokens::Token t;
        for (int i = 0; i < end - base && TagTokens::next(text, i, end - base, &t);) {
            if (t.kind != TagTokens::Kind::StartTag) {
                i = t.kind == TagTokens::Kind::EndTag ? t.nameEnd : (t.end < 0 ? n : t.end);
                continue;
            }
            const TagEditing::Tag tag = TagEditing::readTag(text, t.start, kAround);
            i = tag.start < 0 ? t.nameEnd : tag.end;
            if (tag.start >= 0 && tag.name.compare(QLatin1String("img"), Qt::CaseInsensitive) == 0)
                images.append({tag, {}, {}});
        }
    } else {
        const int caret = ed->caretPosition();
        base = qMax(0, caret - kAround);
        text = ed->textRange(base, caret + kAround);
        const TagEditing::Found found = TagEditing::at(text, caret - base);
        if (found.kind == TagEditing::Kind::Image)
            images.append({found.tag, {}, {}});
    }
    if (images.isEmpty()) {
        m_hooks.status(QStringLiteral("No image at the caret: put it in an <img> tag, or select the images."));
        return;
    }
    QVector<HtmlEditor::Replacement> edits;
    QString why;
    int sized = 0;
    for (const Sized &img : std::as_const(images)) {
        const QString src = img.tag.value(QStringLiteral("src")).trimmed();
        const References::Target target = References::resolve(src, doc->folder(), doc->siteRoot());
        QString problem;
        ImageFiles::Facts facts;
        if (src.isEmpty())
            problem = QStringLiteral("The image has no src.");
        else if (target.where != References::Target::Where::Local)
            problem = QStringLiteral("The image is not on this computer: ") + src;
        else if (facts = ImageFiles::read(target.path); !facts.ok)
            problem = facts.error;
        if (!problem.isEmpty()) {
            if (why.isEmpty())
                why = problem;
            continue;
        }
        ++sized;
        const QString tag = TagEditing::rewrite(text, img.tag,
                                                {{QStringLiteral("width"), QString::number(facts.size.width())},
                                                 {QStringLiteral("height"), QString::number(facts.size.height())}},
                                                doc->tagsUppercase());
        if (tag != QStringView(text).mid(img.tag.start, img.tag.end - img.tag.start))
            edits.prepend({base + img.tag.start, base + img.tag.end, tag});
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
        ed->setCaretPosition(qMin(moved, ed->length()));
    }
    if (images.size() > 1)
        m_hooks.status(why.isEmpty()
                           ? QStringLiteral("Sizes set for %1 images.").arg(sized)
                           : QStringLiteral("Sizes set for %1 of %2 images. ").arg(sized).arg(images.size()) + why);
    else if (!why.isEmpty())
        m_hooks.status(why);
}
