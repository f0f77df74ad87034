#include "core/spelling/SpellingText.h"

#include "core/html5/Html5.h"
#include "core/markup/TagEditing.h"
#include "core/syntax/HtmlNames.h"

#include <QRegularExpression>

#include <algorithm>

namespace SpellingText {
namespace {

// A start tag longer than this is not taken for one: an unclosed quote must
// not make every later "<" read to the end of the page.
constexpr int kTagLimit = 16384;
// End tags close the element they name only when it is this near the top.
constexpr int kCloseSearch = 64;
// How far apart the places are where a later scan may start.
constexpr int kCheckpointEvery = 32768;

bool isConnector(QChar c, const QString &extra)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-') || extra.contains(c);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// A chunk between spaces that is an address or a file, not words.
bool isAddressOrFile(QStringView chunk)
{
    static const QRegularExpression file(
        QStringLiteral(
            "^[\\w.-]+\\.(?:html?|xhtml|php|asp|aspx|jsp|css|js|mjs|json|xml|txt|md|pdf|png|jpe?g|gif|svg|webp|avif|"
            "ico|bmp|tiff?|mp[34]|webm|ogg|wav|zip|gz|tar|exe|doc|docx|xls|xlsx|ppt|pptx|csv|py|sh|cgi)$"),
        QRegularExpression::CaseInsensitiveOption);
    int a = 0;
    int b = int(chunk.size());
    auto edge = [](QChar c) { return !isWordChar(c) && c != QLatin1Char('/') && c != QLatin1Char('\\'); };
    while (a < b && edge(chunk[a]))
        ++a;
    while (b > a && edge(chunk[b - 1]))
        --b;
    const QStringView core = chunk.mid(a, b - a);
    if (core.isEmpty())
        return false;
    if (core.contains(QLatin1Char('/')) || core.contains(QLatin1Char('\\')) || core.contains(QLatin1Char('@'))
        || core.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return true;
    // "mailto:x", "tel:123" and the like.
    const int colon = int(core.indexOf(QLatin1Char(':')));
    if (colon > 0 && colon + 1 < core.size() && isWordChar(core[colon + 1]))
        return true;
    return core.contains(QLatin1Char('.')) && file.match(core).hasMatch();
}

bool skipped(QStringView word)
{
    // "NASA's" is as much an acronym as "NASA".
    if (word.size() > 2 && (word.endsWith(QLatin1String("'s")) || word.endsWith(u"\u2019s")))
        word.chop(2);
    bool lower = false;
    int letters = 0;
    for (QChar c : word) {
        if (c.isDigit())
            return true;
        if (c.isLetter()) {
            ++letters;
            lower = lower || !c.isUpper();
        }
    }
    // All capitals: an acronym or a shout, not for the dictionary.
    return letters == 0 || (letters > 1 && !lower);
}

void addWords(QStringView text, const QString &extra, const QString &lang, const QVector<int> *map, int base,
              QVector<Word> &out)
{
    const int n = int(text.size());
    auto at = [&](int i) { return base + (map ? (*map)[i] : i); };
    int i = 0;
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        int end = i;
        while (end < n && !text[end].isSpace())
            ++end;
        const QStringView chunk = text.mid(i, end - i);
        if (!chunk.isEmpty() && !isAddressOrFile(chunk)) {
            int j = i;
            while (j < end) {
                while (j < end && !isWordChar(text[j]))
                    ++j;
                const int s = j;
                while (j < end
                       && (isWordChar(text[j])
                           || (isConnector(text[j], extra) && j + 1 < end && isWordChar(text[j + 1]) && j > s)))
                    ++j;
                if (j > s) {
                    const QStringView w = text.mid(s, j - s);
                    if (!skipped(w))
                        // A reference's source runs up to where the next character's begins.
                        out.append(Word{at(s), at(j) - at(s), w.toString(), lang});
                }
            }
        }
        i = end;
    }
}

void addText(QStringView page, int from, int to, const QString &lang, const WordCharacters &extra, QVector<Word> &out)
{
    if (to <= from)
        return;
    const QStringView raw = page.mid(from, to - from);
    const QString chars = extra ? extra(lang) : QString();
    if (!raw.contains(QLatin1Char('&'))) {
        addWords(raw, chars, lang, nullptr, from, out);
        return;
    }
    QVector<int> map;
    const QString decoded = Html5::decodeReferences(raw, &map);
    addWords(decoded, chars, lang, &map, from, out);
}

bool isTechnical(const QString &name)
{
    static const QStringList names = {QStringLiteral("code"), QStringLiteral("pre"), QStringLiteral("kbd"),
                                      QStringLiteral("samp"), QStringLiteral("var")};
    return names.contains(name);
}

// Elements whose end tag may be left out when the next one of the same name starts.
bool closesItself(const QString &name)
{
    static const QStringList names = {QStringLiteral("p"),  QStringLiteral("li"),    QStringLiteral("dt"),
                                      QStringLiteral("dd"), QStringLiteral("tr"),    QStringLiteral("td"),
                                      QStringLiteral("th"), QStringLiteral("option")};
    return names.contains(name);
}

bool isReadAttribute(const QString &name)
{
    return name == QLatin1String("alt") || name == QLatin1String("title") || name == QLatin1String("placeholder")
           || name == QLatin1String("aria-label");
}

} // namespace

QVector<Word> wordsOfText(QStringView text, const QString &extra)
{
    QVector<Word> out;
    addWords(text, extra, QString(), nullptr, 0, out);
    return out;
}

QVector<Word> wordsOfCode(QStringView text, const Lexers::Lexer &lexer, const QString &extra, HtmlLexer::State start)
{
    QVector<Word> out;
    if (!lexer.lexLine)
        return out;
    HtmlLexer::State state = start;
    QVector<HtmlLexer::Span> spans;
    qsizetype at = 0;
    while (at <= text.size()) {
        qsizetype nl = text.indexOf(QLatin1Char('\n'), at);
        if (nl < 0)
            nl = text.size();
        const QStringView line = text.mid(at, nl - at);
        spans.clear();
        state = lexer.lexLine(line, state, spans);
        for (const HtmlLexer::Span &s : std::as_const(spans)) {
            if (s.kind != HtmlLexer::Kind::CodeComment && s.kind != HtmlLexer::Kind::CodeString)
                continue;
            const qsizetype first = out.size();
            addWords(line.mid(s.start, s.length), extra, QString(), nullptr, int(at) + s.start, out);
            // Selectors, ids, paths and names inside strings ('#results', 'a.nav', './lib') are no prose.
            out.erase(std::remove_if(out.begin() + first, out.end(),
                                     [&](const Word &w) {
                                         return w.start > 0 && QStringView(u"#.-_$@/").contains(text[w.start - 1]);
                                     }),
                      out.end());
        }
        at = nl + 1;
    }
    return out;
}

QVector<Word> words(QStringView page, const WordCharacters &extra)
{
    return words(page, extra, 0, int(page.size()));
}

QVector<Word> words(QStringView page, const WordCharacters &extra, int from, int to, const Checkpoint *start,
                    QVector<Checkpoint> *checkpoints, bool readAttributes)
{
    QVector<Word> out;
    QVector<Open> open = start ? start->open : QVector<Open>();
    // Only words that start in from..to are wanted; runs that end before it are not read.
    auto wanted = [&](int a, int b) { return b >= from && a < to; };
    auto text = [&](int a, int b, const QString &lang) {
        if (!wanted(a, b))
            return;
        const qsizetype first = out.size();
        addText(page, a, b, lang, extra, out);
        out.erase(std::remove_if(out.begin() + first, out.end(),
                                 [&](const Word &w) { return w.start < from || w.start >= to; }),
                  out.end());
    };
    int nextCheckpoint = start ? start->at : 0;
    auto lang = [&] { return open.isEmpty() ? QString() : open.last().lang; };
    auto technical = [&] { return !open.isEmpty() && open.last().technical; };
    const int n = int(page.size());
    int i = start ? start->at : 0;
    int nextGt = -1;
    int refusedUntil = -1;
    while (i < n) {
        // Between tags: a place to pick the scan up again after an edit further on.
        if (checkpoints && i >= nextCheckpoint) {
            checkpoints->append(Checkpoint{i, open});
            nextCheckpoint = i + kCheckpointEvery;
        }
        if (i >= to && !checkpoints)
            break;
        int lt = int(page.indexOf(QLatin1Char('<'), i));
        if (lt < 0)
            lt = n;
        if (!technical())
            text(i, lt, lang());
        if (lt >= n)
            break;
        const QStringView rest = page.mid(lt);
        if (rest.startsWith(QLatin1String("<!--"))) {
            const int end = int(page.indexOf(QLatin1String("-->"), lt + 4));
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (rest.startsWith(QLatin1String("<?"))) {
            // A processing instruction or a PHP block, whose code may hold ">" of its own.
            const int end = int(page.indexOf(QLatin1String("?>"), lt + 2));
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (rest.startsWith(QLatin1String("<!"))) {
            const int end = int(page.indexOf(QLatin1Char('>'), lt));
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (rest.startsWith(QLatin1String("</")) && rest.size() > 2 && rest[2].isLetter()) {
            int e = lt + 2;
            while (e < n && HtmlNames::isNameChar(page[e]))
                ++e;
            const QString name = page.mid(lt + 2, e - lt - 2).toString().toLower();
            for (qsizetype k = open.size() - 1; k >= 0 && k >= open.size() - kCloseSearch; --k) {
                if (open[k].name == name) {
                    open.resize(k);
                    break;
                }
            }
            const int gt = int(page.indexOf(QLatin1Char('>'), e));
            i = gt < 0 ? n : gt + 1;
            continue;
        }
        // A "<" with no ">" within reach, or inside a tag already refused where that refuses it too,
        // starts no tag; knowing that without reading keeps a page full of such "<" from costing the
        // square of its length.
        if (nextGt < lt) {
            nextGt = int(page.indexOf(QLatin1Char('>'), lt));
            if (nextGt < 0)
                nextGt = n;
        }
        int refused = -1;
        const TagEditing::Tag tag = lt < refusedUntil || nextGt >= n || nextGt - lt >= kTagLimit
                                        ? TagEditing::Tag{}
                                        : TagEditing::readTag(page, lt, kTagLimit, &refused);
        if (tag.start < 0) {
            // A "<" that starts no tag is text; the words around it are cut there.
            refusedUntil = std::max(refusedUntil, refused);
            i = lt + 1;
            continue;
        }
        const QString name = tag.name.toLower();
        if (closesItself(name) && !open.isEmpty() && open.last().name == name)
            open.removeLast();
        QString ownLang = lang();
        for (const auto &a : tag.attributes) {
            const QString an = a.name.toLower();
            if ((an == QLatin1String("lang") || an == QLatin1String("xml:lang")) && a.valueStart >= 0)
                ownLang = a.value.trimmed();
        }
        const bool description =
            name == QLatin1String("meta")
            && tag.value(QStringLiteral("name")).trimmed().compare(QLatin1String("description"), Qt::CaseInsensitive)
                   == 0;
        for (const auto &a : tag.attributes) {
            const QString an = a.name.toLower();
            if (readAttributes && a.valueStart >= 0
                && (isReadAttribute(an) || (description && an == QLatin1String("content"))))
                text(a.valueStart, a.valueEnd, ownLang);
        }
        i = tag.end;
        if (name == QLatin1String("script") || name == QLatin1String("style")) {
            const QString close = QStringLiteral("</") + name;
            const int end = int(page.indexOf(close, i, Qt::CaseInsensitive));
            const int gt = end < 0 ? -1 : int(page.indexOf(QLatin1Char('>'), end));
            i = gt < 0 ? n : gt + 1;
            continue;
        }
        const bool selfClosing = page[tag.end - 2] == QLatin1Char('/');
        if (!selfClosing && !Html5::isVoid(name))
            open.append(Open{name, ownLang, technical() || isTechnical(name)});
    }
    return out;
}

} // namespace SpellingText
