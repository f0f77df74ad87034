#pragma once

#include <QByteArray>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

// A broken property stops the run like a crash does, so libFuzzer keeps the
// input that broke it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                     \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace Fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Text from the provider's next bytes, read as UTF-8; what is no UTF-8
// becomes U+FFFD, so every input gives some text.
inline QString text(FuzzedDataProvider &in, size_t maxBytes)
{
    return QString::fromStdString(in.ConsumeRandomLengthString(maxBytes));
}

inline QString rest(FuzzedDataProvider &in)
{
    return QString::fromStdString(in.ConsumeRemainingBytesAsString());
}

} // namespace Fuzz
