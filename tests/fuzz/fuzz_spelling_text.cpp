// The words of any page: each lies in the page where it says, and a scan of
// part of the page, started at the top or at any checkpoint before it, finds
// exactly the words of the whole scan that start in that part.  The page is
// the input, or the input repeated past the second checkpoint.  A tag that
// says it refuses every "<" inside it does.
#include "Fuzz.h"

#include "core/markup/TagEditing.h"
#include "core/spelling/SpellingText.h"

namespace {

bool same(const SpellingText::Word &a, const SpellingText::Word &b)
{
    return a.start == b.start && a.length == b.length && a.word == b.word && a.lang == b.lang;
}

bool same(const QVector<SpellingText::Word> &a, const QVector<SpellingText::Word> &b)
{
    return a.size() == b.size()
           && std::equal(a.cbegin(), a.cend(), b.cbegin(), [](const auto &x, const auto &y) { return same(x, y); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool german = in.ConsumeBool(); // a dictionary that takes "." inside words
    const bool long_ = in.ConsumeBool();
    const uint32_t fromAt = in.ConsumeIntegral<uint32_t>();
    const uint32_t toAt = in.ConsumeIntegral<uint32_t>();
    const QString piece = Fuzz::rest(in);
    if (piece.isEmpty())
        return 0;
    // The scan skips reading a "<" inside a refused tag on this word alone.
    int tried = 0;
    for (int lt = int(piece.indexOf(QLatin1Char('<'))); lt >= 0 && tried < 32;
         lt = int(piece.indexOf(QLatin1Char('<'), lt + 1)), ++tried) {
        int refused = -1;
        if (TagEditing::readTag(piece, lt, 16384, &refused).start >= 0 || refused < 0)
            continue;
        FUZZ_CHECK(refused > lt && piece[refused] == QLatin1Char('<'));
        for (int inside = int(piece.indexOf(QLatin1Char('<'), lt + 1)); inside >= 0 && inside < refused;
             inside = int(piece.indexOf(QLatin1Char('<'), inside + 1)))
            FUZZ_CHECK(TagEditing::readTag(piece, inside, 16384).start < 0);
    }
    // Checkpoints come every 32,768 characters: a long page has a second one.
    QString page = piece;
    while (long_ && page.size() < 33000)
        page += piece;
    const SpellingText::WordCharacters extra = [german](const QString &) {
        return german ? QStringLiteral(".") : QString();
    };
    const int n = int(page.size());

    QVector<SpellingText::Checkpoint> checkpoints;
    const QVector<SpellingText::Word> all = SpellingText::words(page, extra, 0, n, nullptr, &checkpoints);
    FUZZ_CHECK(same(all, SpellingText::words(page, extra)));
    int previous = -1;
    for (const SpellingText::Word &w : all) {
        FUZZ_CHECK(w.start > previous && w.length > 0 && w.start + w.length <= n && !w.word.isEmpty());
        previous = w.start;
    }
    FUZZ_CHECK(!checkpoints.isEmpty() && checkpoints.first().at == 0);

    const int from = int(fromAt % uint32_t(n + 1));
    const int to = from + int(toAt % uint32_t(n - from + 1));
    QVector<SpellingText::Word> expected;
    for (const SpellingText::Word &w : all)
        if (w.start >= from && w.start < to)
            expected.append(w);
    FUZZ_CHECK(same(SpellingText::words(page, extra, from, to), expected));
    for (const SpellingText::Checkpoint &c : std::as_const(checkpoints)) {
        if (c.at <= from)
            FUZZ_CHECK(same(SpellingText::words(page, extra, from, to, &c), expected));
    }
    return 0;
}
