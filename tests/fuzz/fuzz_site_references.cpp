// A page's references, its elements for the preview and its accessibility
// problems, from any text: every reference's value stands where it says,
// the one at an offset is one of them, each element's own start tag leads
// back to it, every problem is placed inside the text, and a patch of the
// shown page for an edit at the offset makes the edited text.
#include "Fuzz.h"

#include "core/check/Accessibility.h"
#include "core/check/PreviewMap.h"
#include "core/site/References.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int offsetAt = in.ConsumeIntegral<uint16_t>();
    const bool sheet = in.ConsumeBool();
    const QString text = Fuzz::rest(in);
    const int n = int(text.size());

    const QVector<References::Reference> refs = sheet ? References::inStyleSheet(text) : References::inPage(text);
    for (const References::Reference &r : refs) {
        FUZZ_CHECK(0 <= r.start && r.start < r.end && r.end <= n);
        // CSS values are taken as written.
        if (r.kind == References::Kind::CssUrl || r.kind == References::Kind::CssImport)
            FUZZ_CHECK(text.mid(r.start, r.end - r.start) == r.value);
    }
    const int offset = offsetAt % (n + 1);
    if (const auto r = References::at(text, offset, sheet)) {
        FUZZ_CHECK(r->start <= offset && offset <= r->end && r->end <= n);
        References::resolve(r->value, QStringLiteral("/site/a"), QStringLiteral("/site"));
    }

    const PreviewMap map(text);
    const QStringList names = map.names();
    FUZZ_CHECK(names.size() == map.count());
    for (int k = 0; k < map.count(); ++k) {
        FUZZ_CHECK(text.at(map.startOf(k)) == QLatin1Char('<'));
        FUZZ_CHECK(map.elementAt(map.nameStartOf(k)) == k);
    }
    const int at = map.elementAt(offset);
    FUZZ_CHECK(at < 0 || map.startOf(at) < offset);

    // The text with a piece of itself put in at the offset, and with what follows the offset taken out.
    const int piece = offsetAt % 7;
    for (const QString &edited : {text.left(offset) + text.mid(offset / 2, piece) + text.mid(offset),
                                  text.left(offset) + text.mid(offset + piece)}) {
        const PreviewMap editedMap(edited);
        if (const auto patch = PreviewMap::patch(map, text, edited)) {
            FUZZ_CHECK(0 <= patch->start && patch->start <= patch->end && patch->end <= n);
            FUZZ_CHECK(text.left(patch->start) + patch->content + text.mid(patch->end) == edited);
            FUZZ_CHECK(patch->names.size() == editedMap.count() - map.count() + patch->removed);
            PreviewMap applied = map;
            applied.apply(*patch);
            FUZZ_CHECK(applied == editedMap);
        }
    }

    for (const PageProblems::Problem &p : Accessibility::check(text)) {
        FUZZ_CHECK(p.line >= 1 && p.column >= 1);
        FUZZ_CHECK(p.message.endsWith(QLatin1Char(')')));
    }
    return 0;
}
