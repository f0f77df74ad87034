#pragma once

#include "core/documents/DocumentFile.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// Find and replace over the files of a site: which files a search reads,
// how a file's text is read and written back byte for byte, and where a
// pattern matches in it.
namespace SiteSearch {

struct Query {
    QString pattern;
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false; // Perl syntax; otherwise the pattern is plain text
};

struct Hit {
    int offset = 0; // in the text searched
    int length = 0;
    int line = 1;   // from 1
    int column = 1; // characters from 1, a tab as one
    QString lineText;
    int inLine = 0;  // where the hit starts in lineText, in UTF-16 units
    QString message; // what is wrong there, for a check's finds; empty for a search's hits
};

// A compiled query.
class Matcher
{
public:
    explicit Matcher(const Query &query);
    bool isValid() const { return m_error.isEmpty(); }
    // Why the pattern is no pattern, and where (for a message under the field).
    QString error() const { return m_error; }

    // Every hit in a text whose lines end in LF, CR LF or CR; limit stops early.
    QVector<Hit> find(QStringView text, int limit = 1000000) const;
    // The text with every hit replaced; \1, $1 and ${1} in a regular
    // expression's replacement stand for its groups, $0 and $& for the hit,
    // \\ and $$ for the characters themselves.
    QString replaced(const QString &text, const QString &replacement, int *count = nullptr) const;
    // False only when the raw bytes of an ASCII-compatible file cannot hold a
    // hit, so the file need not be decoded.
    bool mayMatchBytes(const QByteArray &bytes) const;

private:
    QRegularExpression m_re;
    QString m_error;
    bool m_regex = false;
    QByteArray m_literal; // a plain, case-sensitive ASCII pattern, for the byte check
};

// "*.html;*.htm" → the name patterns; empty or "*" takes every file.
QStringList typePatterns(const QString &types);

struct Walk {
    QStringList files;
    int skipped = 0; // not regular, too large, or unreadable
};
struct WalkOptions {
    QStringList patterns;
    bool subfolders = true;
    qint64 maxBytes = DocumentFile::LargeFileBytes;
};
// The files a search reads, sorted by name within each folder, folders
// after files.  Hidden files and folders are left out; symbolic links are
// followed, each folder read once.  With onFile, each file goes there as
// it is found instead of into the list.
Walk walk(const QString &folder, const WalkOptions &options, const std::function<void(const QString &)> &onFile = {});

// A file's text as the editor reads it, with its line breaks as written.
struct FileText {
    QString text;
    QByteArray encoding;
    QByteArray bom;
    DocumentFile::DiskStamp stamp;
};
enum class Skip { None, Binary, TooLarge, Unreadable };
std::optional<FileText> read(const QString &path, Skip *why = nullptr, const Matcher *prefilter = nullptr,
                             bool *noHit = nullptr);
// The same string for every path to one file (links and all); empty when
// there is no file.
QString fileIdentity(const QString &path);
// The bytes of a file whose text changed: its encoding and mark, every
// untouched byte as it was; none when the text does not fit the encoding.
std::optional<QByteArray> encodeBack(const FileText &file, const QString &text);

} // namespace SiteSearch
