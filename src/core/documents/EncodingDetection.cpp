#include "core/documents/TextEncoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <climits>

// Which encoding a page is in: its byte order mark, its own declaration,
// valid UTF-8, or a guess weighed against the decodings that read like words.
namespace TextEncoding {
namespace {

Guesser &guesser()
{
    static Guesser g;
    return g;
}

// Below this many bytes of 128 or more the detector's answer is weighed against others.
constexpr int kFewHighBytes = 24;

bool isLatinLetter(char32_t c)
{
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
}

// Whether the letters one decoding gives inside words all belong to one
// language's alphabet (or, beyond Latin, to one script): a page is seldom
// written in two at once.
bool oneAlphabet(const QVector<char32_t> &letters)
{
    if (letters.isEmpty())
        return false;
    static const QVector<QVector<char32_t>> alphabets = [] {
        const char32_t *const spelled[] = {
            U"àâæçéèêëîïôœùûüÿ", U"äöüß",        U"áéíñóúü",         U"áâãàçéêíóôõú",
            U"àèéìíîòóùú",       U"æøåé",        U"åäöšž",           U"áðéíóúýþæö",
            U"äöõüšž",           U"čćđšž",       U"áčďéěíňóřšťúůýž", U"áäčďéíĺľňóôŕšťúýž",
            U"ąćęłńóśźż",        U"áéíóöőúüű",   U"ăâîșțşţ",         U"àçèéíïòóúü",
            U"éëïóöü",           U"āčēģīķļņšūž", U"ąčęėįšųūž",
        };
        QVector<QVector<char32_t>> out;
        for (const char32_t *a : spelled) {
            QVector<char32_t> letters;
            for (; *a; ++a)
                letters.append(*a);
            out.append(letters);
        }
        return out;
    }();
    if (!isLatinLetter(letters.first())) {
        const QChar::Script script = QChar::script(letters.first());
        return std::all_of(letters.cbegin(), letters.cend(),
                           [script](char32_t c) { return QChar::script(c) == script; });
    }
    return std::any_of(alphabets.cbegin(), alphabets.cend(), [&](const QVector<char32_t> &alphabet) {
        return std::all_of(letters.cbegin(), letters.cend(), [&](char32_t c) { return alphabet.contains(c); });
    });
}

// How much a decoding of a few non-ASCII bytes reads like words: letters
// inside words count for it, and more when they make one alphabet; control
// codes, bytes with no character, symbols inside words and a capital inside
// a small-letter word count against it.
int plausibility(const QString &text)
{
    const QList<uint> cps = text.toUcs4();
    const auto isLetter = [](char32_t c) { return QChar::isLetter(c); };
    int score = 0;
    QVector<char32_t> inWords;
    for (qsizetype i = 0; i < cps.size(); ++i) {
        const char32_t c = cps.at(i);
        if (c < 0x80)
            continue;
        const char32_t before = i > 0 ? cps.at(i - 1) : U' ';
        const char32_t after = i + 1 < cps.size() ? cps.at(i + 1) : U' ';
        const int letterSides = int(isLetter(before)) + int(isLetter(after));
        if ((c >= 0x80 && c <= 0x9F) || c >= RawByteBase || c == 0xFFFD) {
            score -= 10;
        } else if (c == 0xA4 || c == 0xA6 || c == 0xA8 || c == 0xB8) {
            // ¤ ¦ ¨ ¸ are all but unknown in writing; where Latin-9 reads € Š š ž, it is right.
            score -= 3;
        } else if (isLetter(c)) {
            // Latin words seldom run three accented letters together; other scripts do.
            const bool crowded = isLatinLetter(c) && isLatinLetter(before) && isLatinLetter(after);
            if (letterSides > 0 && !crowded)
                score += 2;
            if ((QChar::isUpper(c) && QChar::isLower(before)) || (QChar::isLower(c) && QChar::isUpper(after)))
                score -= 6;
            const char32_t lower = QChar::toLower(c);
            if (letterSides > 0 && !inWords.contains(lower))
                inWords.append(lower);
        } else if (c == 0x2019 || c == 0xB4 || c == 0xB7 || c == 0xAD || c == 0x2010 || c == 0x2011) {
            // An apostrophe (or the accent typed for one), a middle dot or a hyphen belongs inside words.
        } else if (letterSides == 2) {
            score -= 4;
        } else if (letterSides == 1 && !QChar::isPunct(c)) {
            score -= 1; // "¿Qué" and «quotes» are fine, "¦okolaad" is not
        }
    }
    if (oneAlphabet(inWords))
        score += 4;
    return score;
}

struct Label {
    const char *label;
    const char *name;
};

// WHATWG labels whose meaning differs from the converter's own name for them.
const Label kLabels[] = {
    {"unicode-1-1-utf-8", "UTF-8"},
    {"utf8", "UTF-8"},
    {"iso-8859-1", "windows-1252"},
    {"iso8859-1", "windows-1252"},
    {"iso_8859-1", "windows-1252"},
    {"latin1", "windows-1252"},
    {"l1", "windows-1252"},
    {"us-ascii", "windows-1252"},
    {"ascii", "windows-1252"},
    {"cp1252", "windows-1252"},
    {"x-cp1252", "windows-1252"},
    {"cp819", "windows-1252"},
    {"ibm819", "windows-1252"},
    {"iso-ir-100", "windows-1252"},
    {"csisolatin1", "windows-1252"},
    {"ansi_x3.4-1968", "windows-1252"},
    {"iso-8859-9", "windows-1254"},
    {"latin5", "windows-1254"},
    {"gb2312", "GB18030"},
    {"gbk", "GB18030"},
    {"x-gbk", "GB18030"},
    {"chinese", "GB18030"},
    {"csgb2312", "GB18030"},
    {"big5-hkscs", "Big5"},
    {"x-sjis", "Shift_JIS"},
    {"sjis", "Shift_JIS"},
    {"ms_kanji", "Shift_JIS"},
    {"windows-31j", "Shift_JIS"},
    // The detector's name for Korean pages: Microsoft's superset of EUC-KR.
    {"uhc", "windows-949"},
    {"cp949", "windows-949"},
    {"ks_c_5601-1987", "EUC-KR"},
    {"korean", "EUC-KR"},
    {"koi", "KOI8-R"},
    {"koi8", "KOI8-R"},
    {"utf-16", "UTF-16LE"},
    {"unicode", "UTF-16LE"},
};

} // namespace

QByteArray fromLabel(const QByteArray &label)
{
    const QByteArray l = label.trimmed().toLower();
    if (l.isEmpty())
        return {};
    for (const Label &e : kLabels)
        if (l == e.label)
            return e.name;
    if (l.startsWith("windows-125") || l.startsWith("cp125"))
        return "windows-125" + l.right(1);
    QStringDecoder d(l.constData());
    if (!d.isValid())
        return {};
    const QByteArray name = d.name();
    return isUtf8(name) ? Utf8 : name;
}

QByteArray declared(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(1024);
    const QByteArray lower = head.toLower();
    qsizetype at = 0;
    while ((at = lower.indexOf("<meta", at)) >= 0) {
        // Skip a meta inside a comment.
        const qsizetype comment = lower.lastIndexOf("<!--", at);
        if (comment >= 0 && lower.indexOf("-->", comment) > at) {
            at = lower.indexOf("-->", comment) + 3;
            continue;
        }
        const qsizetype end = lower.indexOf('>', at);
        const QByteArray tag = lower.mid(at + 5, end < 0 ? -1 : end - at - 5);
        at += 5;
        // charset=VALUE, whether as its own attribute or inside content="...".
        qsizetype c = tag.indexOf("charset");
        while (c >= 0) {
            qsizetype i = c + 7;
            while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r'))
                ++i;
            if (i < tag.size() && tag[i] == '=') {
                ++i;
                while (i < tag.size() && (tag[i] == ' ' || tag[i] == '"' || tag[i] == '\''))
                    ++i;
                qsizetype j = i;
                while (j < tag.size() && !QByteArray(" \"';>\t\r\n/").contains(tag[j]))
                    ++j;
                QByteArray name = fromLabel(tag.mid(i, j - i));
                // A page readable this far is not UTF-16, whatever it says.
                if (name.startsWith("UTF-16"))
                    name = Utf8;
                if (!name.isEmpty())
                    return name;
            }
            c = tag.indexOf("charset", c + 7);
        }
    }
    return {};
}

void setGuesser(const Guesser &g)
{
    guesser() = g;
}

Detected detect(const QByteArray &bytes)
{
    Detected out;
    struct Mark {
        const char *bytes;
        int size;
        const char *name;
    };
    // The four-byte UTF-32 LE mark begins with the UTF-16 LE one: longest first.
    static const Mark marks[] = {{"\xFF\xFE\x00\x00", 4, "UTF-32LE"},
                                 {"\x00\x00\xFE\xFF", 4, "UTF-32BE"},
                                 {"\xEF\xBB\xBF", 3, "UTF-8"},
                                 {"\xFF\xFE", 2, "UTF-16LE"},
                                 {"\xFE\xFF", 2, "UTF-16BE"}};
    for (const Mark &m : marks) {
        if (bytes.startsWith(QByteArray::fromRawData(m.bytes, m.size))) {
            if (auto text = decode(bytes.mid(m.size), m.name)) {
                out.name = m.name;
                out.bomLength = m.size;
                out.text = *text;
                return out;
            }
        }
    }
    const auto tryName = [&](const QByteArray &name) {
        if (name.isEmpty())
            return false;
        if (auto text = decode(bytes, name)) {
            out.name = name;
            out.text = *text;
            return true;
        }
        return false;
    };
    if (tryName(declared(bytes)) || tryName(Utf8))
        return out;
    // The detector sees a bounded prefix: enough to tell, cheap on any file.
    const QByteArray sample = bytes.left(64 * 1024);
    const auto high = std::count_if(sample.cbegin(), sample.cend(), [](char c) { return uchar(c) >= 0x80; });
    QByteArray guess = guesser() ? fromLabel(guesser()(sample)) : QByteArray();
    if (guess.startsWith("UTF-16") || guess.startsWith("UTF-32"))
        guess.clear();
    if (high >= kFewHighBytes) {
        if (tryName(guess))
            return out;
        tryName(Windows1252);
        return out;
    }
    // A few letters are too little for the detector alone (it takes café for
    // Central European, and Polish for Western): the decoding that reads most
    // like words wins, Western first when they read alike.  Among Latin
    // encodings only the common four are weighed; the detector's own answer
    // counts when it reads the bytes in another script.
    if (!guess.isEmpty()) {
        const auto text = decode(sample, guess);
        if (!text || std::none_of(text->cbegin(), text->cend(), [](QChar c) {
                return c.unicode() >= 0x80 && c.isLetter() && !isLatinLetter(c.unicode());
            }))
            guess.clear();
    }
    int best = INT_MIN;
    for (const QByteArray &name :
         {Windows1252, guess, QByteArray("ISO-8859-15"), QByteArray("ISO-8859-2"), QByteArray("windows-1250")}) {
        if (name.isEmpty())
            continue;
        const auto text = decode(sample, name);
        if (!text)
            continue;
        const int score = plausibility(*text);
        if (score > best) {
            best = score;
            out.name = name;
        }
    }
    // The sample decoded; the rest of a large file may not.
    if (!tryName(out.name))
        tryName(Windows1252);
    return out;
}

} // namespace TextEncoding
