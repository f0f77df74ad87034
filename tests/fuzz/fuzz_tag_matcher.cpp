// The tag matcher on any text from any caret: no partner beyond its limit,
// ranges that hold a tag's "<" or "</" and name, and a partner's partner is
// the tag itself when the search sees the whole text.
#include "Fuzz.h"

#include "core/syntax/TagMatcher.h"

namespace {

void checkRange(const QString &text, const TagMatcher::Range &r)
{
    FUZZ_CHECK(r.start >= 0 && r.length >= 2 && r.start + r.length <= text.size());
    FUZZ_CHECK(text.at(r.start) == QLatin1Char('<'));
}

// The caret that puts the matcher on the tag of a range: in its name.
int caretIn(const QString &text, const TagMatcher::Range &r)
{
    return r.start + (text.at(r.start + 1) == QLatin1Char('/') ? 2 : 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int limit = in.ConsumeIntegralInRange<int>(1, 1 << 16);
    const int caretAt = in.ConsumeIntegral<uint16_t>();
    const QString text = Fuzz::rest(in);
    const int caret = caretAt % (int(text.size()) + 1);

    const auto pair = TagMatcher::find(text, caret, limit);
    if (!pair)
        return 0;
    checkRange(text, pair->here);
    checkRange(text, pair->partner);
    FUZZ_CHECK(pair->here.start <= caret && caret <= pair->here.start + pair->here.length);
    FUZZ_CHECK(qAbs(pair->partner.start - caret) <= limit);
    FUZZ_CHECK(!(pair->here == pair->partner));

    // With windows that see the whole text, both tags are read alike.
    if (limit <= text.size())
        return 0;
    const auto back = TagMatcher::find(text, caretIn(text, pair->partner), limit);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->here == pair->partner);
    FUZZ_CHECK(back->partner == pair->here);
    return 0;
}
