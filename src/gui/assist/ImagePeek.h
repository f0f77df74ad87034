#pragma once

#include "gui/editor/EditorExtension.h"

#include <functional>

// The pointer over a reference to a local picture (src, srcset, poster, an
// href to a picture, CSS url()) shows the picture small with its sizes, or
// says that the file is not there.
class ImagePeek : public EditorExtension
{
    Q_OBJECT
public:
    // folder: where the document's relative references resolve; root: the site's folder.
    ImagePeek(HtmlEditor *editor, const std::function<QString()> &folder, const std::function<QString()> &root);

    QString toolTip(int offset) override;

protected:
    bool fitsType(FileType::Type type) const override;

private:
    std::function<QString()> m_folder;
    std::function<QString()> m_root;
};
