// Any bytes are a journal or are refused: what is read writes back to a
// journal that reads the same, and no shorter piece of a journal is taken
// for one (a journal cut short by a crash is never a partial document).
#include "Fuzz.h"

#include "core/documents/RecoveryJournal.h"

namespace {

bool same(const RecoveryJournal::Entry &a, const RecoveryJournal::Entry &b)
{
    return a.caption == b.caption && a.path == b.path && a.text == b.text && a.changed == b.changed
           && a.format.encoding.compare(b.format.encoding, Qt::CaseInsensitive) == 0 && a.format.bom == b.format.bom
           && a.format.lineBreak == b.format.lineBreak;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const auto entry = RecoveryJournal::parse(bytes);
    if (!entry)
        return 0;
    FUZZ_CHECK(!entry->caption.isEmpty());
    const QByteArray written = RecoveryJournal::serialise(*entry);
    const auto again = RecoveryJournal::parse(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(same(*again, *entry));
    for (qsizetype cut = 1; cut <= qMin<qsizetype>(written.size(), 64); ++cut)
        FUZZ_CHECK(!RecoveryJournal::parse(written.chopped(cut)).has_value());
    return 0;
}
