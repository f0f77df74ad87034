#pragma once

#include <QString>

// The text of a page as handed to a browser when it is not a saved file: a
// <base href> to the document's folder goes in, so relative links, images
// and style sheets resolve there; a base the page has of its own stays.
namespace PreviewCopy {

// folderUrl: the folder as a URL ending in "/", e.g. "file:///home/a/site/".
QString withBase(const QString &text, const QString &folderUrl);

} // namespace PreviewCopy
