/*
 * Converts between bytes and text in a named encoding and refuses a conversion that would not come
 * back the same. UTF-8 goes straight through Qt. For other names tableFor builds and caches a byte
 * table, and single-byte encodings are converted through it in both directions. The remaining
 * encodings use Qt's converters, with a conversion back as proof. Where something cannot be held,
 * decode gives no value and encode gives the offset of the first such character, while
 * decodeAnyway accepts loss.
 */
#include "core/documents/TextEncoding.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <memory>

// Text to bytes and back in a named encoding, so that every byte of a page
// comes back as it was read.
namespace TextEncoding {
namespace {

// Stateless makes a sequence cut off at the end an error instead of keeping it for a next call;
// ConvertInitialBom keeps a leading mark as a character, so it is not lost from the text.
constexpr auto kDecodeFlags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// The code point at i, advancing i past it; a lone surrogate stands for itself.
char32_t nextCodePoint(const QString &s, qsizetype &i)
{
    const QChar c = s.at(i++);
    if (c.isHighSurrogate() && i < s.size() && s.at(i).isLowSurrogate())
        return QChar::surrogateToUcs4(c, s.at(i++));
    return c.unicode();
}

// What each byte of a single-byte encoding stands for, and back.
struct ByteTable {
    bool singleByte = false;
    char32_t toUnicode[256] = {};
    QHash<char32_t, uchar> fromUnicode;
};

// Builds the table by decoding each of the 256 bytes alone, once per name in any letter case. The
// returned reference outlives the lock: tables are never changed or removed once stored, and the
// shared pointer keeps them in place when the hash grows.
const ByteTable &tableFor(const QByteArray &name)
{
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<ByteTable>> tables;
    QMutexLocker lock(&mutex);
    const QByteArray key = name.toLower();
    if (auto found = tables.constFind(key); found != tables.constEnd())
        return **found;
    auto table = std::make_shared<ByteTable>();
    int alone = 0;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QStringDecoder d(name.constData(), kDecodeFlags);
        const QString s = d.decode(QByteArray(&byte, 1));
        char32_t cp = RawByteBase + char32_t(b);
        if (!d.hasError() && s.size() >= 1) {
            qsizetype i = 0;
            const char32_t decoded = nextCodePoint(s, i);
            QStringEncoder e(name.constData());
            // The byte counts only if it gives exactly one code point and that encodes to the same
            // byte again.
            if (i == s.size() && e.encode(s) == QByteArray(&byte, 1) && !e.hasError()) {
                cp = decoded;
                ++alone;
            }
        }
        table->toUnicode[b] = cp;
        table->fromUnicode.insert(cp, uchar(b));
    }
    // Multi-byte encodings leave most bytes above 0x7F without a meaning of their own.
    table->singleByte = alone >= 200;
    tables.insert(key, table);
    return *table;
}

void appendCodePoint(QString &out, char32_t cp)
{
    // A lone surrogate is below 0x10000 too and goes out as the single unit it was.
    if (cp < 0x10000) {
        out += QChar(char16_t(cp));
    } else {
        out += QChar(QChar::highSurrogate(cp));
        out += QChar(QChar::lowSurrogate(cp));
    }
}

QString decodeSingleByte(const QByteArray &bytes, const ByteTable &table)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        appendCodePoint(out, table.toUnicode[uchar(c)]);
    return out;
}

// Whether the encoder takes text and gives it back: some substitute a
// character they cannot hold without saying so.
bool holds(const QString &text, const QByteArray &name)
{
    // Encodes and decodes again, so a silently substituted character shows up as a difference.
    QStringEncoder e(name.constData());
    const QByteArray bytes = e.encode(text);
    if (e.hasError())
        return false;
    QStringDecoder d(name.constData(), kDecodeFlags);
    return d.decode(bytes) == text && !d.hasError();
}

// Finds the first character the encoder cannot take, one at a time; only
// used once a whole encode has said there is one.
qsizetype firstUnfitOf(const QString &text, const QByteArray &name)
{
    for (qsizetype i = 0; i < text.size();) {
        // nextCodePoint moves i on, so the start is kept for the result.
        const qsizetype at = i;
        const char32_t cp = nextCodePoint(text, i);
        if (cp < 0x80)
            continue;
        QString one;
        appendCodePoint(one, cp);
        if (!holds(one, name))
            return at;
    }
    return -1;
}

} // namespace

// The lengths are given because the UTF-32 marks contain NUL bytes, at which a plain C string
// would end. An encoding without a mark gives an empty array.
QByteArray bom(const QByteArray &name)
{
    const QByteArray n = name.toUpper();
    if (n == "UTF-8")
        return QByteArray("\xEF\xBB\xBF", 3);
    if (n == "UTF-16LE")
        return QByteArray("\xFF\xFE", 2);
    if (n == "UTF-16BE")
        return QByteArray("\xFE\xFF", 2);
    if (n == "UTF-32LE")
        return QByteArray("\xFF\xFE\x00\x00", 4);
    if (n == "UTF-32BE")
        return QByteArray("\x00\x00\xFE\xFF", 4);
    return {};
}

std::optional<QString> decode(const QByteArray &bytes, const QByteArray &name)
{
    if (isUtf8(name)) {
        QStringDecoder d(QStringDecoder::Utf8, kDecodeFlags);
        QString s = d.decode(bytes);
        if (d.hasError())
            return std::nullopt;
        return s;
    }
    QStringDecoder d(name.constData(), kDecodeFlags);
    // Checked before tableFor, so a name Qt does not know is refused without a table being built
    // for it.
    if (!d.isValid())
        return std::nullopt;
    const ByteTable &table = tableFor(name);
    if (table.singleByte)
        return decodeSingleByte(bytes, table);
    QString s = d.decode(bytes);
    if (d.hasError())
        return std::nullopt;
    QStringEncoder e(name.constData());
    // Decoding without an error is not enough: two byte sequences may stand for the same
    // character, and only one of them would be written back.
    if (e.encode(s) != bytes || e.hasError())
        return std::nullopt; // some bytes would not come back as they were
    return s;
}

QString decodeAnyway(const QByteArray &bytes, const QByteArray &name)
{
    if (auto exact = decode(bytes, name))
        return *exact;
    QStringDecoder d(name.constData(), kDecodeFlags);
    // An unknown name falls back to windows-1252 through its table.
    if (!d.isValid())
        return decodeSingleByte(bytes, tableFor(Windows1252));
    // Reached when exact decoding failed, so replacement characters may stand in the text and the
    // bytes may not be recoverable from it.
    return d.decode(bytes);
}

Encoded encode(const QString &text, const QByteArray &name)
{
    Encoded out;
    if (isUtf8(name)) {
        out.bytes = text.toUtf8();
        return out;
    }
    const ByteTable &table = tableFor(name);
    if (table.singleByte) {
        out.bytes.reserve(text.size());
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype at = i;
            const char32_t cp = nextCodePoint(text, i);
            // Plain ASCII skips the hash lookup, but only where the table maps the byte to itself.
            if (cp < 0x80 && table.toUnicode[cp] == cp) {
                out.bytes += char(cp);
                continue;
            }
            const auto found = table.fromUnicode.constFind(cp);
            if (found == table.fromUnicode.constEnd()) {
                // The bytes gathered so far stay in the result, so callers must look at firstUnfit
                // before using them.
                out.firstUnfit = at;
                return out;
            }
            out.bytes += char(*found);
        }
        return out;
    }
    QStringEncoder e(name.constData());
    out.bytes = e.encode(text);
    QStringDecoder d(name.constData(), kDecodeFlags);
    // The whole text is tried first; the slow search character by character runs only after a
    // failure.
    if (e.hasError() || d.decode(out.bytes) != text) {
        out.bytes.clear();
        out.firstUnfit = firstUnfitOf(text, name);
    }
    return out;
}

// Tests each character beyond ASCII on its own and writes a decimal reference for those that do
// not fit: U+00E9 becomes "&#233;". The others are copied as they are.
QString withReferences(const QString &text, const QByteArray &name)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype at = i;
        const char32_t cp = nextCodePoint(text, i);
        const QStringView one = QStringView(text).mid(at, i - at);
        if (cp >= 0x80 && encode(one.toString(), name).firstUnfit >= 0)
            out += QStringLiteral("&#%1;").arg(uint(cp));
        else
            out += one;
    }
    return out;
}

const QVector<Choice> &reopenChoices()
{
    // The menu command for reopening carries a row of this list, so a changed order changes which
    // encoding a stored row means.
    static const QVector<Choice> choices{
        {"UTF-8", "UTF-8"},
        {"UTF-16 LE", "UTF-16LE"},
        {"UTF-16 BE", "UTF-16BE"},
        {"Windows-1252", "windows-1252"},
        {"ISO-8859-1", "ISO-8859-1"},
        {"ISO-8859-2", "ISO-8859-2"},
        {"ISO-8859-15", "ISO-8859-15"},
        {"Windows-1250", "windows-1250"},
        {"Windows-1251", "windows-1251"},
        {"KOI8-R", "KOI8-R"},
        {"Shift_JIS", "Shift_JIS"},
        {"EUC-JP", "EUC-JP"},
        {"GB18030", "GB18030"},
        {"Big5", "Big5"},
        {"EUC-KR", "EUC-KR"},
    };
    return choices;
}

QString displayName(const QByteArray &name, bool withBom)
{
    const QByteArray lower = name.toLower();
    QString shown;
    // The first six characters are the family and the rest the byte order: "utf-16le" is shown as
    // "UTF-16 LE".
    if (lower.startsWith("utf-16") || lower.startsWith("utf-32"))
        shown =
            QString::fromLatin1(name.left(6).toUpper()) + QLatin1Char(' ') + QString::fromLatin1(name.mid(6).toUpper());
    else if (lower.startsWith("windows-"))
        shown = QStringLiteral("Windows-") + QString::fromLatin1(name.mid(8));
    else
        shown = QString::fromLatin1(name);
    return withBom ? shown + QStringLiteral(" BOM") : shown;
}

} // namespace TextEncoding
