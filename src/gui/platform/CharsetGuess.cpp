/*
 * Runs bytes through a uchardet detector made for each call, and registers that function with
 * TextEncoding.
 */
#include "gui/platform/CharsetGuess.h"

#include "core/documents/TextEncoding.h"

#include <uchardet/uchardet.h>

namespace CharsetGuess {

QByteArray guess(const QByteArray &bytes)
{
    uchardet_t detector = uchardet_new();
    if (!detector)
        return {};
    QByteArray name;
    if (uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size())) == 0) {
        uchardet_data_end(detector);
        // Copied here, as the detector owns the string and is about to be deleted.
        name = uchardet_get_charset(detector);
    }
    uchardet_delete(detector);
    return name;
}

void install()
{
    TextEncoding::setGuesser(&guess);
}

} // namespace CharsetGuess
