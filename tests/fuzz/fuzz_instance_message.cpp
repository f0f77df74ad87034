// Whatever arrives on the editor's socket: a message read from it is taken
// off the front of the buffer and reads the same when sent again; garbage is
// said to be garbage; a message cut short waits for more.
#include "Fuzz.h"

#include "core/shell/InstanceMessage.h"

namespace {

bool same(const InstanceMessage::Message &a, const InstanceMessage::Message &b)
{
    if (a.input != b.input || a.startupId != b.startupId || a.files.size() != b.files.size())
        return false;
    for (qsizetype i = 0; i < a.files.size(); ++i) {
        const CommandLine::File &x = a.files.at(i);
        const CommandLine::File &y = b.files.at(i);
        if (x.path != y.path || x.line != y.line || x.column != y.column || x.input != y.input)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray buffer = Fuzz::bytes(data, size);
    const QByteArray arrived = buffer;
    InstanceMessage::Message message;
    const InstanceMessage::Read read = InstanceMessage::decode(buffer, &message);
    if (read == InstanceMessage::Read::NeedMore) {
        FUZZ_CHECK(buffer == arrived);
        return 0;
    }
    if (read == InstanceMessage::Read::Garbage)
        return 0;

    FUZZ_CHECK(arrived.endsWith(buffer) && buffer.size() < arrived.size());
    for (const CommandLine::File &f : std::as_const(message.files))
        FUZZ_CHECK(f.input || f.path.startsWith(QLatin1Char('/')));

    QByteArray sent = InstanceMessage::encode(message);
    const qsizetype length = sent.size();
    InstanceMessage::Message again;
    for (qsizetype cut = 0; cut < qMin<qsizetype>(length, 8); ++cut) {
        QByteArray part = sent.left(cut);
        FUZZ_CHECK(InstanceMessage::decode(part, &again) == InstanceMessage::Read::NeedMore);
    }
    FUZZ_CHECK(InstanceMessage::decode(sent, &again) == InstanceMessage::Read::Complete);
    FUZZ_CHECK(sent.isEmpty());
    FUZZ_CHECK(same(again, message));
    return 0;
}
