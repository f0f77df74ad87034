/*
 * Maps a document to one of the seven Type values and looks up how the editor treats that type.
 * detect() tries fromName() first and reads the text through fromContent() only when the name
 * settles nothing, so a known extension outranks whatever the text contains. fromName() asks its
 * own suffix table before the desktop's MIME database. The lookup tables are function-local
 * statics built on first use, and traits() hands out references into one of them.
 */
#include "core/filetype/FileType.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

namespace FileType {

const Traits &traits(Type type)
{
    // name, caption, markup, htmlAware, pairedRename, spelled, colourCodes
    using S = Spelled;
    // Rows are picked by the enum's integer value, so they must stay in the order of Type and
    // number Count. A row out of place would give a type another type's behaviour with no error.
    static const Traits table[Count] = {
        {"HTML", "&HTML", true, true, true, S::Page, true},
        {"PHP", "&PHP", true, true, true, S::Page, true},
        {"XML", "&XML", true, false, true, S::TextContent, true},
        {"CSS", "&CSS", false, false, false, S::CommentsAndStrings, true},
        {"JavaScript", "&JavaScript", false, false, false, S::CommentsAndStrings, false},
        {"JSON", "J&SON", false, false, false, S::Nothing, false},
        {"Plain Text", "Plain &Text", false, false, false, S::Everything, false},
    };
    return table[int(type)];
}

bool fromName(const QString &fileName, Type *type)
{
    // suffix() takes what follows the last dot, so "Page.old.HTM" gives "htm". The keys below are
    // lower case to match.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty())
        return false;
    // Names the MIME table files elsewhere, or not at all on older desktops.
    static const QHash<QString, Type> own{
        {QStringLiteral("xhtml"), Type::Html},     {QStringLiteral("shtml"), Type::Html},
        {QStringLiteral("htm"), Type::Html},       {QStringLiteral("phtml"), Type::Php},
        {QStringLiteral("php"), Type::Php},        {QStringLiteral("mjs"), Type::JavaScript},
        {QStringLiteral("cjs"), Type::JavaScript}, {QStringLiteral("svg"), Type::Xml},
        {QStringLiteral("json"), Type::Json},      {QStringLiteral("webmanifest"), Type::Json},
    };
    if (const auto it = own.constFind(suffix); it != own.constEnd()) {
        *type = *it;
        return true;
    }
    static const QMimeDatabase db;
    // MatchExtension goes by the name alone, so the file need not exist or be readable.
    const QMimeType mime = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // The default type is what the database returns for an extension it doesn't know.
    if (!mime.isValid() || mime.isDefault())
        return false;
    // Most specific first: JSON counts as JavaScript and XHTML as XML in the table.
    const struct {
        const char *mime;
        Type type;
    } order[] = {
        {"application/json", Type::Json},
        {"application/xhtml+xml", Type::Html},
        {"text/html", Type::Html},
        {"application/x-php", Type::Php},
        {"text/css", Type::Css},
        {"application/javascript", Type::JavaScript},
        {"text/javascript", Type::JavaScript},
        {"application/xml", Type::Xml},
        {"text/xml", Type::Xml},
        {"text/plain", Type::PlainText},
    };
    for (const auto &o : order) {
        // inherits() also accepts parent types, so the first row that fits wins. Many text formats
        // descend from text/plain, which is why that row must stay last.
        if (mime.inherits(QLatin1String(o.mime))) {
            *type = o.type;
            return true;
        }
    }
    return false;
}

Type fromContent(QStringView text)
{
    // Leading blanks and a byte order mark would otherwise defeat every starts() test below.
    qsizetype i = 0;
    while (i < text.size() && (text[i].isSpace() || text[i] == QChar(0xFEFF)))
        ++i;
    // Only 1024 characters are examined, which bounds the cost on a large document.
    const QStringView head = text.mid(i, 1024);
    const auto starts = [&](const char *s) { return head.startsWith(QLatin1String(s), Qt::CaseInsensitive); };
    // PHP often begins inside a page, so "<html><?php" is Php. This test must precede the HTML
    // one.
    if (starts("<?php") || starts("<?=") || head.contains(QLatin1String("<?php"), Qt::CaseInsensitive))
        return Type::Php;
    if (starts("<!doctype html") || starts("<html"))
        return Type::Html;
    if (starts("<?xml")) {
        // XHTML says so after its declaration.
        if (head.contains(QLatin1String("<html"), Qt::CaseInsensitive))
            return Type::Html;
        return Type::Xml;
    }
    if (starts("<svg"))
        return Type::Xml;
    // "<!DOCTYPE svg" gives Xml here, while a comment, head or body start gives Html.
    if (starts("<!--") || starts("<head") || starts("<body") || starts("<!doctype"))
        return starts("<!doctype") && !starts("<!doctype html") ? Type::Xml : Type::Html;
    return Type::PlainText;
}

Type detect(const QString &fileName, QStringView text)
{
    Type type = Type::PlainText;
    return fromName(fileName, &type) ? type : fromContent(text);
}

} // namespace FileType
