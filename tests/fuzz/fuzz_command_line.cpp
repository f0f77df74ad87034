// Any arguments: the command line is run, helped, versioned or refused with
// a reason, never half taken; files come out absolute with places from 1.
#include "Fuzz.h"

#include "core/shell/CommandLine.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool namesExist = in.ConsumeBool();
    QStringList arguments{QStringLiteral("html-quendle")};
    while (in.remaining_bytes() > 0 && arguments.size() < 16)
        arguments << Fuzz::text(in, 40);

    const auto exists = [namesExist](const QString &) { return namesExist; };
    const CommandLine::Parsed parsed = CommandLine::parse(arguments, QStringLiteral("/home/user/site"), exists);
    if (parsed.action == CommandLine::Parsed::Action::Error) {
        FUZZ_CHECK(!parsed.error.isEmpty());
        return 0;
    }
    for (const CommandLine::File &f : parsed.files) {
        FUZZ_CHECK(f.input ? f.path.isEmpty() : f.path.startsWith(QLatin1Char('/')));
        FUZZ_CHECK(f.line >= 0 && f.column >= 0);
        FUZZ_CHECK(f.column == 0 || f.line > 0);
    }
    const QStringList paths = CommandLine::pathsOf(parsed.files);
    for (const QString &p : paths)
        FUZZ_CHECK(!p.isEmpty());
    return 0;
}
