#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

// The references a page or a style sheet makes to other files: where each
// value stands, what kind it is, and where it leads.
namespace References {

enum class Kind { Href, Src, Srcset, Poster, Data, Action, CssUrl, CssImport };

struct Reference {
    Kind kind = Kind::Href;
    int start = 0; // the value as written, without its quotes
    int end = 0;
    QString value;   // character references decoded in attributes
    QString element; // the element's name in lower case; empty in CSS
};

// Every reference in a page: href, src, each srcset candidate, poster, data,
// action, and url() and @import in <style> text and style attributes.
// Comments, scripts and PHP blocks make none.
QVector<Reference> inPage(QStringView page);
// Every url() and @import of a style sheet (comments skipped); offsets are base + the sheet's own.
QVector<Reference> inStyleSheet(QStringView css, int base = 0);
// The reference whose value holds offset (or ends there), looked for in the
// tag around it, else in the CSS of its line; nothing when there is none.
std::optional<Reference> at(QStringView text, int offset, bool styleSheet);

struct Target {
    enum class Where { Nothing, Local, Remote, InPage };
    Where where = Where::Nothing;
    QString path;     // Local: absolute and clean, query and fragment gone, %-escapes decoded
    QString fragment; // after "#", %-escapes decoded
};
// Relative values resolve in documentFolder, root-relative ones ("/img/a.png")
// in siteRoot (documentFolder when it is empty); file: URLs are local, any
// other scheme and "//host" are remote.
Target resolve(const QString &value, const QString &documentFolder, const QString &siteRoot);

// Where a fragment leads in a page: the "<" of the element whose id (or an
// a's name) is `name`, compared exactly; -1 when there is none.
int fragmentTarget(QStringView page, const QString &name);

// Every name a fragment may lead to in a page: ids, and the names of a elements.
QStringList fragmentNames(QStringView page);

// A picture by its name's ending (png, jpg, gif, svg, webp, …).
bool isImagePath(const QString &path);

} // namespace References
