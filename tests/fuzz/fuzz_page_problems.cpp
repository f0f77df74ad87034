// The checker's places mapped onto the text: for tidy's own reports on the
// text and for any line and column, the one-pass mapping agrees with the
// single one, lands inside the text and never between the halves of a
// character; a mark never reaches past the text.
#include "Fuzz.h"

#include "core/check/PageProblems.h"
#include "gui/platform/TidyCheck.h"

namespace {

void checkPlaces(const QString &text, QVector<PageProblems::Problem> problems)
{
    PageProblems::sortByPosition(problems);
    PageProblems::offsetsOf(text, problems);
    for (const PageProblems::Problem &p : std::as_const(problems)) {
        FUZZ_CHECK(p.offset == PageProblems::offsetOf(text, p.line, p.column));
        FUZZ_CHECK(p.offset >= 0 && p.offset <= text.size());
        FUZZ_CHECK(p.offset == 0 || p.offset == text.size() || !text.at(p.offset).isLowSurrogate()
                   || !text.at(p.offset - 1).isHighSurrogate());
        const int length = PageProblems::markLength(text, p.offset);
        FUZZ_CHECK(length >= 1);
        FUZZ_CHECK(p.offset == text.size() || p.offset + length <= text.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    QVector<PageProblems::Problem> places(in.ConsumeIntegralInRange<int>(0, 8));
    for (PageProblems::Problem &p : places) {
        p.line = in.ConsumeIntegralInRange<int>(-2, 200);
        p.column = in.ConsumeIntegralInRange<int>(-2, 200);
    }
    const QString text = Fuzz::rest(in);
    checkPlaces(text, places);
    const TidyCheck::Result checked = TidyCheck::run(text);
    checkPlaces(text, checked.problems);
    return 0;
}
