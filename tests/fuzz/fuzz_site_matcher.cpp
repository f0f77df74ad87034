// Find and replace over a file's text, for any pattern, flags, text and
// replacement: hits come in order without overlap, at the line and column
// counted afresh (an empty hit may come just before a longer one at the same place); replacing puts exactly the
// expansion of each hit where the hit was, as many as were found; and a file whose bytes cannot hold the pattern has no
// hit.
#include "Fuzz.h"

#include "core/site/SiteSearch.h"

namespace {

// Lines end in LF, CR LF or CR; columns count characters from 1.
void place(const QString &text, int offset, int *line, int *column)
{
    *line = 1;
    int start = 0;
    for (int i = 0; i < offset; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')
            || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n')))) {
            ++*line;
            start = i + 1;
        }
    }
    *column = 1;
    for (int i = start; i < offset; ++i)
        if (!(text.at(i).isLowSurrogate() && i > start && text.at(i - 1).isHighSurrogate()))
            ++*column;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    SiteSearch::Query query;
    query.matchCase = in.ConsumeBool();
    query.wholeWord = in.ConsumeBool();
    query.regex = in.ConsumeBool();
    query.pattern = Fuzz::text(in, 24);
    const QString replacement = Fuzz::text(in, 24);
    const QString text = Fuzz::text(in, 1024);

    const SiteSearch::Matcher matcher(query);
    if (!matcher.isValid()) {
        FUZZ_CHECK(!matcher.error().isEmpty());
        FUZZ_CHECK(matcher.find(text).isEmpty());
        return 0;
    }
    const QVector<SiteSearch::Hit> hits = matcher.find(text);
    int end = 0;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        const SiteSearch::Hit &h = hits.at(i);
        FUZZ_CHECK(h.offset >= end && h.length >= 0 && h.offset + h.length <= text.size());
        int line = 0;
        int column = 0;
        place(text, h.offset, &line, &column);
        FUZZ_CHECK(h.line == line && h.column == column);
        FUZZ_CHECK(h.inLine >= 0 && h.inLine <= h.lineText.size());
        FUZZ_CHECK(!h.lineText.contains(QLatin1Char('\n')) && !h.lineText.contains(QLatin1Char('\r')));
        FUZZ_CHECK(QStringView(text).mid(h.offset).startsWith(QStringView(h.lineText).mid(h.inLine)) || h.length > 0);
        end = h.offset + h.length;
    }
    if (!hits.isEmpty() && !query.regex)
        FUZZ_CHECK(matcher.mayMatchBytes(text.toUtf8()));

    // "<$&>" and "<$0>" both stand for the hit; "$$" and "\\" for themselves.
    const QString marker = query.regex ? QStringLiteral("<$&|${0}|$$|\\\\>") : QStringLiteral("<$&>");
    QString expected;
    int last = 0;
    for (const SiteSearch::Hit &h : hits) {
        const QString hit = text.mid(h.offset, h.length);
        expected += QStringView(text).mid(last, h.offset - last);
        expected += query.regex ? QLatin1Char('<') + hit + QLatin1Char('|') + hit + QStringLiteral("|$|\\>") : marker;
        last = h.offset + h.length;
    }
    expected += QStringView(text).mid(last);
    int count = -1;
    FUZZ_CHECK(matcher.replaced(text, marker, &count) == expected);
    FUZZ_CHECK(count == hits.size());

    // A replacement with no references goes in as it is.
    int plain = -1;
    const QString literal = matcher.replaced(text, replacement, &plain);
    FUZZ_CHECK(plain == hits.size());
    if (!query.regex) {
        QString spliced;
        last = 0;
        for (const SiteSearch::Hit &h : hits) {
            spliced += QStringView(text).mid(last, h.offset - last);
            spliced += replacement;
            last = h.offset + h.length;
        }
        spliced += QStringView(text).mid(last);
        FUZZ_CHECK(literal == spliced);
    }
    return 0;
}
