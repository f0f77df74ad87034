// Any abbreviation: an answer either way, the same answer twice, the caret
// inside the markup, and, where the abbreviation writes no text of its own,
// markup that closes every element it opens, whatever its attributes hold.
// Wrapping keeps every line of the wrapped text.
#include "Fuzz.h"

#include "core/assist/Abbreviation.h"
#include "core/assist/MarkupContext.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Abbreviation::Options options;
    options.uppercase = in.ConsumeBool();
    options.indentUnit = in.ConsumeBool() ? QStringLiteral("\t") : QStringLiteral("  ");
    options.context = Fuzz::text(in, 12);
    const QString wrapped = Fuzz::text(in, 200);
    const QString abbreviation = Fuzz::rest(in);

    const Abbreviation::Result result = Abbreviation::expand(abbreviation, options);
    const Abbreviation::Result again = Abbreviation::expand(abbreviation, options);
    FUZZ_CHECK(result.ok == again.ok && result.markup == again.markup && result.caret == again.caret);
    if (result.ok) {
        FUZZ_CHECK(!result.markup.trimmed().isEmpty());
        FUZZ_CHECK(result.caret >= -1 && result.caret <= result.markup.size());
        const bool ownText = abbreviation.contains(QLatin1Char('{')) || abbreviation.contains(QLatin1Char('<'))
                             || abbreviation.startsWith(QLatin1Char('!'));
        if (!ownText)
            FUZZ_CHECK(MarkupContext::openElements(result.markup, int(result.markup.size())).isEmpty());
    } else {
        FUZZ_CHECK(!result.message.isEmpty());
    }

    const int start = Abbreviation::startBefore(abbreviation);
    FUZZ_CHECK(start >= -1 && start < qMax<qsizetype>(abbreviation.size(), 1));

    const Abbreviation::Result wrap = Abbreviation::wrap(abbreviation, wrapped, options);
    if (wrap.ok) {
        for (const QString &line : wrapped.split(QLatin1Char('\n'))) {
            const QString kept = line.trimmed();
            FUZZ_CHECK(kept.isEmpty() || wrap.markup.contains(kept));
        }
    }
    return 0;
}
