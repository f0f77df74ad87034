/*
 * Finds and replaces text across a folder's files. walk() lists the candidates, read() loads and
 * decodes one of them, and a Matcher finds or replaces hits in the decoded text. encodeBack() then
 * turns changed text into bytes again, using the encoding and mark that read() stored in FileText.
 * A Matcher can be handed to read() as a prefilter, so that files without the pattern are dropped
 * before decoding. Nothing here writes to disk; that is left to the caller.
 */
#include "core/site/SiteSearch.h"

#include "core/documents/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <QScopeGuard>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace SiteSearch {
namespace {

bool isAsciiCompatible(const QByteArray &bytes)
{
    // UTF-16 and UTF-32 start with their marks or have NULs; the rest keep ASCII as bytes.
    return !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF") && !bytes.startsWith(QByteArray("\0\0", 2));
}

bool isBinary(const QByteArray &bytes)
{
    // Text in UTF-16 is full of NULs, so the NUL test applies only to files without such marks,
    // and only to their first 8192 bytes.
    return isAsciiCompatible(bytes) && bytes.left(8192).contains('\0');
}

} // namespace

// An empty m_error is the sole sign of a usable pattern, so every early return here has to set it
// first.
Matcher::Matcher(const Query &query) : m_regex(query.regex)
{
    if (query.pattern.isEmpty()) {
        m_error = QStringLiteral("Nothing to find.");
        return;
    }
    QString pattern = query.regex ? query.pattern : QRegularExpression::escape(query.pattern);
    // Lookarounds rather than \b let a pattern with a symbol at its edge, such as "$x", match
    // after a space. The (?:) keeps alternatives like "a|b" together, and as nothing added here
    // captures, group numbers in a replacement stay the same.
    if (query.wholeWord)
        pattern = QStringLiteral("(?<!\\w)(?:") + pattern + QStringLiteral(")(?!\\w)");
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!query.matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    m_re = QRegularExpression(pattern, options);
    if (!m_re.isValid()) {
        m_error = QStringLiteral("%1 (at character %2)").arg(m_re.errorString()).arg(m_re.patternErrorOffset() + 1);
        return;
    }
    m_re.optimize();
    bool ascii = true;
    for (QChar c : query.pattern)
        ascii = ascii && c.unicode() < 128;
    // Filled only when a hit must appear in the file as exactly these bytes. Ignoring case,
    // regular expressions and non-ASCII letters all rule that out, and the empty literal then
    // switches the byte check off.
    if (!query.regex && query.matchCase && ascii)
        m_literal = query.pattern.toLatin1();
}

bool Matcher::mayMatchBytes(const QByteArray &bytes) const
{
    // True means only that the bytes cannot settle it; the text still has to be searched.
    if (m_literal.isEmpty() || !isAsciiCompatible(bytes))
        return true;
    return bytes.contains(m_literal);
}

QVector<Hit> Matcher::find(QStringView text, int limit) const
{
    QVector<Hit> hits;
    if (!isValid())
        return hits;
    int line = 1;
    int lineStart = 0;
    int scanned = 0; // line breaks are counted up to here
    auto it = m_re.globalMatch(text);
    while (it.hasNext() && hits.size() < limit) {
        const QRegularExpressionMatch m = it.next();
        const int at = int(m.capturedStart());
        if (m.capturedLength() == 0 && m_regex && at >= text.size())
            break;
        // Matches arrive in ascending order, so scanned only moves forward and each break is
        // counted once. In a CR LF pair only the LF counts: for "a\r\nb" the line start moves to
        // offset 3.
        for (; scanned < at; ++scanned) {
            const QChar c = text[scanned];
            if (c == QLatin1Char('\n')
                || (c == QLatin1Char('\r') && (scanned + 1 >= text.size() || text[scanned + 1] != QLatin1Char('\n')))) {
                ++line;
                lineStart = scanned + 1;
            }
        }
        // The line text stops at the first break, so a hit that spans several lines shows only the
        // line it starts on.
        int lineEnd = lineStart;
        while (lineEnd < text.size() && text[lineEnd] != QLatin1Char('\n') && text[lineEnd] != QLatin1Char('\r'))
            ++lineEnd;
        Hit h;
        h.offset = at;
        h.length = int(m.capturedLength());
        h.line = line;
        const QStringView before = text.mid(lineStart, at - lineStart);
        // A surrogate pair counts as one character: a hit straight after a single emoji has column
        // 2, while its inLine is 2 UTF-16 units.
        h.column = 1 + int(before.size())
                   - int(std::count_if(before.begin(), before.end(), [](QChar c) { return c.isLowSurrogate(); }));
        h.lineText = text.mid(lineStart, lineEnd - lineStart).toString();
        // A match may start on the LF of a CR LF, past the line's text.
        h.inLine = qMin(at, lineEnd) - lineStart;
        hits.append(h);
    }
    return hits;
}

namespace {

// The replacement for one match, its group references filled in.
QString expand(const QString &replacement, const QRegularExpressionMatch &m)
{
    QString out;
    const int n = int(replacement.size());
    // Returns -1 when no prefix of the digits names a group; used receives how many digits were
    // consumed. Leading zeros are accepted, so "$01" is group 1 if there is one.
    auto group = [&](int i, int *used) {
        // The longest group number that exists: "$12" is group 1 then "2" when there are fewer than 12.
        int number = 0;
        int j = i;
        int best = -1;
        int bestEnd = i;
        while (j < n && replacement[j].isDigit() && j - i < 3) {
            number = number * 10 + replacement[j].digitValue();
            ++j;
            if (number <= m.regularExpression().captureCount()) {
                best = number;
                bestEnd = j;
            }
        }
        *used = bestEnd - i;
        return best;
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = replacement[i];
        // Whatever the branches below do not recognise falls through and is copied as typed: "$9"
        // stays "$9" when there are two groups, and "\n" stays a backslash and an n.
        if ((c == QLatin1Char('\\') || c == QLatin1Char('$')) && i + 1 < n) {
            const QChar d = replacement[i + 1];
            if (d == c) {
                out += c;
                ++i;
                continue;
            }
            if (c == QLatin1Char('$') && d == QLatin1Char('&')) {
                out += m.captured(0);
                ++i;
                continue;
            }
            if (c == QLatin1Char('$') && d == QLatin1Char('{')) {
                const int close = int(replacement.indexOf(QLatin1Char('}'), i + 2));
                bool ok = false;
                // Braces end the number explicitly, so "${1}0" is group 1 followed by a zero even
                // when there are ten groups.
                const int number = close > 0 ? replacement.mid(i + 2, close - i - 2).toInt(&ok) : -1;
                if (ok && number >= 0 && number <= m.regularExpression().captureCount()) {
                    out += m.captured(number);
                    i = close;
                    continue;
                }
            }
            if (d.isDigit()) {
                int used = 0;
                const int number = group(i + 1, &used);
                if (number >= 0) {
                    out += m.captured(number);
                    i += used;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

} // namespace

QString Matcher::replaced(const QString &text, const QString &replacement, int *count) const
{
    int hits = 0;
    QString out;
    if (isValid()) {
        // End of the previous match; the text between it and the next match is copied over
        // unchanged.
        qsizetype last = 0;
        auto it = m_re.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // As find() counts them: an empty match at the very end is no hit.
            if (m.capturedLength() == 0 && m_regex && m.capturedStart() >= text.size())
                break;
            out += QStringView(text).mid(last, m.capturedStart() - last);
            // In a plain search the replacement is literal, so "$1" is inserted as those two
            // characters.
            out += m_regex ? expand(replacement, m) : replacement;
            last = m.capturedEnd();
            ++hits;
        }
        out += QStringView(text).mid(last);
    }
    if (count)
        *count = hits;
    // Without a hit, or with an invalid pattern, the original text comes back unchanged and the
    // count is 0.
    return hits ? out : text;
}

QStringList typePatterns(const QString &types)
{
    QStringList out;
    // Dropping the catch-all entries can leave an empty list, which Walker::wanted() takes as
    // every file. "*.*" therefore also covers names without a dot.
    for (const QString &p : types.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts))
        if (p != QLatin1String("*") && p != QLatin1String("*.*"))
            out.append(p);
    return out;
}

namespace {

// The state of one walk, shared by all levels of the recursion. It holds references to the
// caller's options and callback, so it must not outlive the walk() call.
struct Walker {
    const WalkOptions &options;
    const std::function<void(const QString &)> &onFile;
    QVector<QRegularExpression> patterns;
    QSet<QPair<quint64, quint64>> seen; // folders by device and inode
    Walk out;

    bool wanted(const QString &name) const
    {
        if (patterns.isEmpty())
            return true;
        for (const auto &re : patterns)
            if (re.match(name).hasMatch())
                return true;
        return false;
    }

    void folder(const QByteArray &path, bool recurse)
    {
        DIR *dir = ::opendir(path.constData());
        if (!dir)
            return;
        // Runs when folder() returns, after the subfolders are done, so one directory handle stays
        // open per level of nesting.
        const auto closeDir = qScopeGuard([dir] { ::closedir(dir); });
        struct stat self {
        };
        if (::fstat(::dirfd(dir), &self) != 0)
            return;
        // A link back up the tree would walk for ever.
        const QPair<quint64, quint64> id{quint64(self.st_dev), quint64(self.st_ino)};
        if (seen.contains(id))
            return;
        seen.insert(id);
        struct Entry {
            QByteArray name;
            bool folder;
        };
        // The folder is read to its end before any file is handed out, so files that the callback
        // creates here cannot turn up in this listing.
        QVector<Entry> entries;
        while (const dirent *e = ::readdir(dir)) {
            if (e->d_name[0] == '.')
                continue; // hidden, and "." and ".."
            struct stat st {
            };
            // Follows symbolic links: their targets decide.
            if (::fstatat(::dirfd(dir), e->d_name, &st, 0) != 0) {
                // A link whose target is gone lands here, and counts as skipped only if its name
                // was asked for.
                if (wanted(QFile::decodeName(e->d_name)))
                    ++out.skipped;
                continue;
            }
            const QByteArray name(e->d_name);
            if (S_ISDIR(st.st_mode)) {
                if (recurse)
                    entries.append({name, true});
                continue;
            }
            // Tested before type, size and access, so that skipped counts only files the patterns
            // select.
            if (!wanted(QFile::decodeName(name)))
                continue;
            if (!S_ISREG(st.st_mode) || st.st_size > options.maxBytes
                || ::faccessat(::dirfd(dir), e->d_name, R_OK, 0) != 0) {
                ++out.skipped;
                continue;
            }
            entries.append({name, false});
        }
        // Files by name, then folders by name, as a file manager lists them.
        std::sort(entries.begin(), entries.end(), [](const Entry &x, const Entry &y) {
            if (x.folder != y.folder)
                return !x.folder;
            return QString::compare(QFile::decodeName(x.name), QFile::decodeName(y.name), Qt::CaseInsensitive) < 0;
        });
        // Avoids a doubled slash when the walk starts at "/".
        const QByteArray prefix = path.endsWith('/') ? path : path + '/';
        for (const Entry &e : std::as_const(entries)) {
            if (e.folder) {
                folder(prefix + e.name, true);
                continue;
            }
            const QString file = QFile::decodeName(prefix + e.name);
            if (onFile)
                onFile(file);
            else
                out.files.append(file);
        }
    }
};

} // namespace

Walk walk(const QString &folder, const WalkOptions &options, const std::function<void(const QString &)> &onFile)
{
    Walker w{options, onFile, {}, {}, {}};
    // Anchored at both ends, so "*.htm" does not take "a.html"; letter case is ignored, so
    // "*.HTML" takes "index.html".
    for (const QString &p : options.patterns)
        w.patterns.append(QRegularExpression(
            QRegularExpression::wildcardToRegularExpression(p, QRegularExpression::UnanchoredWildcardConversion)
                .prepend(QLatin1Char('^'))
                .append(QLatin1Char('$')),
            QRegularExpression::CaseInsensitiveOption));
    w.folder(QFile::encodeName(QDir::cleanPath(folder)), options.subfolders);
    return w.out;
}

// An empty result with Skip::None means that the prefilter ruled the file out, which noHit
// confirms; any other reason means that the file could not be searched.
std::optional<FileText> read(const QString &path, Skip *why, const Matcher *prefilter, bool *noHit)
{
    auto skip = [&](Skip s) -> std::optional<FileText> {
        if (why)
            *why = s;
        return std::nullopt;
    };
    if (noHit)
        *noHit = false;
    // One open and one fstat a file: a search reads thousands.  Non-blocking,
    // so a pipe that slipped in is refused, not waited on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return skip(Skip::Unreadable);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct stat st {
    };
    // Checks the opened file rather than its path, so the type and size tested belong to the file
    // that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return skip(Skip::Unreadable);
    if (st.st_size > DocumentFile::LargeFileBytes)
        return skip(Skip::TooLarge);
    FileText out;
    out.stamp.exists = true;
    out.stamp.size = st.st_size;
    out.stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    // One read() may deliver less than was asked for, or be interrupted by a signal. If the file
    // shrank meanwhile, the loop ends at 0 and truncate() cuts off the uninitialised tail; if it
    // grew, the extra bytes are not read.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return skip(Skip::Unreadable);
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    // Comes before the prefilter, so a binary file is reported as such even when it lacks the
    // pattern.
    if (isBinary(bytes))
        return skip(Skip::Binary);
    if (prefilter && !prefilter->mayMatchBytes(bytes)) {
        if (noHit)
            *noHit = true;
        return skip(Skip::None);
    }
    const TextEncoding::Detected d = TextEncoding::detect(bytes);
    out.text = d.text;
    out.encoding = d.name;
    // Kept as raw bytes, because encodeBack() puts the mark in front again without encoding it.
    out.bom = bytes.left(d.bomLength);
    if (why)
        *why = Skip::None;
    return out;
}

QString fileIdentity(const QString &path)
{
    struct stat st {
    };
    // stat() follows symbolic links, and hard links share an inode, so both lead to the same
    // device and inode pair.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

std::optional<QByteArray> encodeBack(const FileText &file, const QString &text)
{
    const TextEncoding::Encoded e = TextEncoding::encode(text, file.encoding);
    // A negative firstUnfit means that every character could be encoded; otherwise nothing is
    // returned rather than a lossy version.
    if (e.firstUnfit >= 0)
        return std::nullopt;
    return file.bom + e.bytes;
}

} // namespace SiteSearch
