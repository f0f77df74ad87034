#pragma once

#include <QString>

// What the link, image, local-link and target dialogs put in place of the
// selection S.  Typed texts go in exactly as typed; an empty URL or name
// gives the same skeleton as the fast tags.
namespace LinkMarkup {

QString hyperlink(const QString &url, const QString &target, const QString &selection, bool uppercase);
QString image(const QString &url, const QString &altText, const QString &align, const QString &selection,
              bool uppercase);
QString localHyperlink(const QString &name, const QString &selection, bool uppercase);
QString target(const QString &name, const QString &selection, bool uppercase);

} // namespace LinkMarkup
