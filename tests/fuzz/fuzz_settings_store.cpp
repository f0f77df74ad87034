// The settings file: whatever a file holds, reading it, writing what was read
// and reading that again gives the same sections, keys and values; and any
// names and values, written and read back, come back as they were.
#include "Fuzz.h"

#include "core/settings/SettingsStore.h"

namespace {

bool same(const QVector<SettingsStore::Section> &a, const QVector<SettingsStore::Section> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).name != b.at(i).name || a.at(i).entries != b.at(i).entries)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const auto read = SettingsStore::parse(bytes);
    FUZZ_CHECK(same(SettingsStore::parse(SettingsStore::serialise(read)), read));

    // The same bytes as names and values the program stores: sections and
    // keys compare without case and keep their first spelling.
    FuzzedDataProvider in(data, size);
    QVector<SettingsStore::Section> stored;
    while (in.remaining_bytes() > 0) {
        const QString section = Fuzz::text(in, 32);
        const QString key = Fuzz::text(in, 32);
        const QString value = Fuzz::text(in, 128);
        if (key.isEmpty())
            continue;
        auto s = std::find_if(stored.begin(), stored.end(), [&](const SettingsStore::Section &x) {
            return x.name.compare(section, Qt::CaseInsensitive) == 0;
        });
        if (s == stored.end()) {
            stored.append(SettingsStore::Section{section, {}, {}});
            s = stored.end() - 1;
        }
        auto e = std::find_if(s->entries.begin(), s->entries.end(), [&](const SettingsStore::Entry &x) {
            return x.first.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (e == s->entries.end())
            s->entries.append({key, value});
        else
            e->second = value;
    }
    FUZZ_CHECK(same(SettingsStore::parse(SettingsStore::serialise(stored)), stored));
    return 0;
}
