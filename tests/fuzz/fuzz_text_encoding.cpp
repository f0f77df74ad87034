// Any bytes: the encoding found decodes them so that the unchanged text
// encodes back to exactly those bytes, and every encoding a document can be
// reopened in either keeps the bytes the same way or refuses them.
#include "Fuzz.h"

#include "core/documents/TextEncoding.h"
#include "gui/platform/CharsetGuess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = (CharsetGuess::install(), true);
    Q_UNUSED(installed);
    const QByteArray bytes = Fuzz::bytes(data, size);

    const TextEncoding::Detected found = TextEncoding::detect(bytes);
    FUZZ_CHECK(!found.name.isEmpty());
    FUZZ_CHECK(found.bomLength >= 0 && found.bomLength <= bytes.size());
    const TextEncoding::Encoded back = TextEncoding::encode(found.text, found.name);
    FUZZ_CHECK(back.firstUnfit == -1);
    FUZZ_CHECK(back.bytes == bytes.mid(found.bomLength));
    if (found.bomLength > 0)
        FUZZ_CHECK(TextEncoding::bom(found.name) == bytes.left(found.bomLength));

    for (const TextEncoding::Choice &choice : TextEncoding::reopenChoices()) {
        const QByteArray name = choice.name;
        if (const auto text = TextEncoding::decode(bytes, name)) {
            const TextEncoding::Encoded again = TextEncoding::encode(*text, name);
            FUZZ_CHECK(again.firstUnfit == -1);
            FUZZ_CHECK(again.bytes == bytes);
        }
        // Decoding anyway always gives text; where decoding was exact it is the same text.
        const QString anyway = TextEncoding::decodeAnyway(bytes, name);
        if (const auto text = TextEncoding::decode(bytes, name))
            FUZZ_CHECK(anyway == *text);
    }
    return 0;
}
