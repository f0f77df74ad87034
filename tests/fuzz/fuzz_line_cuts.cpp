// Any line cut into pieces: the cuts ascend, every piece is short enough and
// not empty, and no cut splits a character's two halves or a CR LF.
#include "Fuzz.h"

#include "core/documents/LineCuts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int target = in.ConsumeIntegralInRange<int>(1, 64);
    const int asked = in.ConsumeIntegralInRange<int>(target, 128);
    const int longest = qMax(2, asked);
    const QString line = Fuzz::rest(in);

    const QVector<int> cuts = LineCuts::cuts(line, target, asked);
    if (line.size() <= longest)
        FUZZ_CHECK(cuts.isEmpty());
    int from = 0;
    for (int cut : cuts) {
        FUZZ_CHECK(cut > from && cut < line.size());
        FUZZ_CHECK(cut - from <= longest);
        FUZZ_CHECK(!(line.at(cut - 1).isHighSurrogate() && line.at(cut).isLowSurrogate()));
        FUZZ_CHECK(!(line.at(cut - 1) == QLatin1Char('\r') && line.at(cut) == QLatin1Char('\n')));
        from = cut;
    }
    FUZZ_CHECK(line.size() - from <= longest);
    return 0;
}
