#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// The encodings pages are written in: found from the bytes, decoded so that
// every byte comes back unchanged when encoded again, and encoded with word
// of any character the encoding cannot hold.  Names are those Qt's converters
// (ICU) know: "UTF-8", "UTF-16LE", "windows-1252", "Shift_JIS", ...
namespace TextEncoding {

inline const QByteArray Utf8 = QByteArrayLiteral("UTF-8");
inline const QByteArray Windows1252 = QByteArrayLiteral("windows-1252");
// Whether a converter name is UTF-8, in any letter case.
inline bool isUtf8(const QByteArray &name)
{
    return name.compare("UTF-8", Qt::CaseInsensitive) == 0;
}
// In single-byte encodings a byte with no character of its own stands as this plus the byte.
constexpr char32_t RawByteBase = 0x10FF00;

// The name a page's label means (WHATWG labels: "latin1" and "iso-8859-1"
// are Windows-1252); empty when no converter knows it.
QByteArray fromLabel(const QByteArray &label);

// The encoding a page declares in <meta charset> or <meta http-equiv
// content="...; charset=..."> within its first 1,024 bytes, or empty.
QByteArray declared(const QByteArray &bytes);

// A statistical guess from the bytes (a label, or empty); installed by the
// program so this layer needs no detector library itself.
using Guesser = std::function<QByteArray(const QByteArray &bytes)>;
void setGuesser(const Guesser &guesser);

struct Detected {
    QByteArray name;
    int bomLength = 0; // bytes of byte order mark at the start
    QString text;      // the bytes after the mark, decoded
};
// Byte order mark, then the page's declaration, then valid UTF-8, then the
// guess, then Windows-1252: the first that decodes the bytes exactly.
Detected detect(const QByteArray &bytes);

// Decodes so that encode() gives the same bytes back, or nothing when the
// bytes are not text in that encoding.  In single-byte encodings a byte with
// no character of its own stands as U+10FF00 plus the byte.
std::optional<QString> decode(const QByteArray &bytes, const QByteArray &name);
// Decodes whatever the bytes: what does not decode becomes U+FFFD, except in
// single-byte encodings, which always decode exactly.
QString decodeAnyway(const QByteArray &bytes, const QByteArray &name);

struct Encoded {
    QByteArray bytes;
    // Offset in the text of the first character the encoding cannot hold; -1 when all fit.
    qsizetype firstUnfit = -1;
};
Encoded encode(const QString &text, const QByteArray &name);

// The byte order mark written before text in that encoding.
QByteArray bom(const QByteArray &name);

// Every character the encoding cannot hold written as a numeric character
// reference ("&#8364;"), which any encoding can.
QString withReferences(const QString &text, const QByteArray &name);

// The encodings a document can be read again in, in menu order.
struct Choice {
    const char *caption;
    const char *name;
};
const QVector<Choice> &reopenChoices();

// As the status bar says it: "UTF-8", "UTF-8 BOM", "Windows-1252", "Shift_JIS".
QString displayName(const QByteArray &name, bool bom);

} // namespace TextEncoding
