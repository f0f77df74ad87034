// The completion-context reader on any text from any place: every answer
// points at real markup in the text ("<" and the name as written), open
// elements come outermost first within the limit, and the enclosing element
// holds the place.
#include "Fuzz.h"

#include "core/assist/MarkupContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int limit = in.ConsumeIntegralInRange<int>(1, 1 << 16);
    const int placeAt = in.ConsumeIntegral<uint16_t>();
    const QString text = Fuzz::rest(in);
    const int at = placeAt % (int(text.size()) + 1);

    MarkupContext::inCommentOrCode(text, at);
    // A value is opened by a quote after a tag's "<" and an "=".
    if (MarkupContext::inQuotedValue(text, at)) {
        const QStringView before = QStringView(text).left(at);
        const qsizetype lt = before.indexOf(QLatin1Char('<'));
        const qsizetype eq = before.indexOf(QLatin1Char('='), lt);
        FUZZ_CHECK(lt >= 0 && eq >= 0);
        FUZZ_CHECK(before.indexOf(QLatin1Char('"'), eq) >= 0 || before.indexOf(QLatin1Char('\''), eq) >= 0);
    }

    const QVector<MarkupContext::Open> open = MarkupContext::openElements(text, at, limit);
    int previous = -1;
    for (const MarkupContext::Open &o : open) {
        FUZZ_CHECK(o.start > previous && o.start >= at - limit && o.start < at);
        FUZZ_CHECK(!o.name.isEmpty() && text.at(o.start) == QLatin1Char('<'));
        FUZZ_CHECK(QStringView(text).mid(o.start + 1).startsWith(o.name));
        previous = o.start;
    }
    FUZZ_CHECK(MarkupContext::innermostOpen(text, at, limit) == (open.isEmpty() ? QString() : open.last().name));

    const int gt = int(text.indexOf(QLatin1Char('>'), at));
    if (gt >= 0) {
        const MarkupContext::StartTag tag = MarkupContext::startTagEndingAt(text, gt);
        if (tag.start >= 0) {
            FUZZ_CHECK(tag.start < gt && text.at(tag.start) == QLatin1Char('<') && !tag.name.isEmpty());
            FUZZ_CHECK(QStringView(text).mid(tag.start + 1).startsWith(tag.name));
            FUZZ_CHECK(tag.selfClosed == (text.at(gt - 1) == QLatin1Char('/')));
        }
    }

    const MarkupContext::Span element = MarkupContext::enclosingElement(text, at, limit);
    if (element.start >= 0) {
        FUZZ_CHECK(element.start <= at && at <= element.end && element.end <= text.size());
        FUZZ_CHECK(text.at(element.start) == QLatin1Char('<'));
    } else {
        FUZZ_CHECK(element.end == -1);
    }

    const QString unit = MarkupContext::indentUnitOf(text);
    FUZZ_CHECK(unit == QStringLiteral("\t") || (!unit.isEmpty() && unit.size() <= 8 && unit.trimmed().isEmpty()));
    return 0;
}
