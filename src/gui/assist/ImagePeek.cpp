#include "gui/assist/ImagePeek.h"

#include "core/site/References.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/ImageFiles.h"

namespace {
// How much text around the pointer is read to find the reference under it.
constexpr int kAround = 8192;
} // namespace

ImagePeek::ImagePeek(HtmlEditor *editor, const std::function<QString()> &folder, const std::function<QString()> &root)
    : EditorExtension(editor), m_folder(folder), m_root(root)
{
}

bool ImagePeek::fitsType(FileType::Type type) const
{
    return FileType::traits(type).markup || type == FileType::Type::Css;
}

QString ImagePeek::toolTip(int offset)
{
    HtmlEditor *ed = editor();
    const int base = qMax(0, offset - kAround);
    const QString text = ed->textRange(base, offset + kAround);
    const auto ref = References::at(text, offset - base, ed->fileType() == FileType::Type::Css);
    if (!ref)
        return QString();
    const References::Target target = References::resolve(ref->value, m_folder(), m_root());
    if (target.where != References::Target::Where::Local)
        return QString();
    // Pictures only: an href or a url() leads to pages, scripts and fonts as often.
    const bool picture = References::isImagePath(target.path) || ref->element == QLatin1String("img")
                         || ref->kind == References::Kind::Poster || ref->kind == References::Kind::Srcset;
    if (!picture)
        return QString();
    return ImageFiles::tooltip(target.path);
}
