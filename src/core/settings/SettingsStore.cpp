#include "core/settings/SettingsStore.h"

#include "core/settings/UserPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace {

const QString kFileName = QStringLiteral("settings.ini");

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section of that name, or nullptr.
template <typename Sections> auto findSection(Sections &sections, const QString &name) -> decltype(&sections.first())
{
    for (auto &s : sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

using Section = SettingsStore::Section;

// Sets key's value, appending the key where the section has none yet.
void setEntry(Section &section, const QString &key, const QString &value)
{
    const QString folded = key.toCaseFolded();
    const auto found = section.keyIndex.constFind(folded);
    if (found != section.keyIndex.constEnd()) {
        section.entries[*found].second = value;
        return;
    }
    section.keyIndex.insert(folded, section.entries.size());
    section.entries.append({key, value});
}

SettingsStore::ProblemHandler &problemHandler()
{
    static SettingsStore::ProblemHandler handler;
    return handler;
}

// Escapes what would break the line format; keys and section names also escape
// the characters that delimit them.  Non-ASCII text is written as UTF-8.
QString encode(const QString &s, bool isName)
{
    QString out;
    out.reserve(s.size() + 8);
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const ushort u = c.unicode();
        const bool edge = (i == 0 || i == s.size() - 1);
        // Half a surrogate pair has no UTF-8 form; escaped, it reads back as it was.
        const bool lone = (c.isHighSurrogate() && !(i + 1 < s.size() && s.at(i + 1).isLowSurrogate()))
                          || (c.isLowSurrogate() && !(i > 0 && s.at(i - 1).isHighSurrogate()));
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f || lone || (edge && c.isSpace())
                 || (isName && QStringLiteral("=[];#").contains(c)))
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Unknown escapes stay as written, so a hand-typed backslash survives.
QString decode(const QString &s)
{
    if (!s.contains(QLatin1Char('\\')))
        return s; // nothing escaped: the common case, kept cheap for large files
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const QChar n = s.at(i + 1);
        if (n == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            ++i;
        } else if (n == QLatin1Char('n')) {
            out += QLatin1Char('\n');
            ++i;
        } else if (n == QLatin1Char('r')) {
            out += QLatin1Char('\r');
            ++i;
        } else if (n == QLatin1Char('t')) {
            out += QLatin1Char('\t');
            ++i;
        } else if (n == QLatin1Char('u') && i + 5 < s.size()) {
            int v = 0;
            bool ok = true;
            for (int k = 0; k < 4; ++k) {
                const int h = hexValue(s.at(i + 2 + k));
                if (h < 0) {
                    ok = false;
                    break;
                }
                v = v * 16 + h;
            }
            if (ok) {
                out += QChar(ushort(v));
                i += 5;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

SettingsStore::SettingsStore(const QString &filePath) : m_path(filePath) {}

static std::unique_ptr<SettingsStore> &instanceSlot()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

SettingsStore &SettingsStore::instance()
{
    auto &slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<SettingsStore>(UserPaths::configFolder() + QLatin1Char('/') + kFileName);
    }
    return *slot;
}

void SettingsStore::setProblemHandler(const ProblemHandler &handler)
{
    problemHandler() = handler;
}

void SettingsStore::setInstancePath(const QString &filePath)
{
    instanceSlot() = std::make_unique<SettingsStore>(filePath);
}

QVector<SettingsStore::Section> SettingsStore::parse(const QByteArray &data)
{
    QVector<Section> sections;
    Section *current = nullptr;
    const QString text = QString::fromUtf8(data);
    const auto lines = QStringView(text).split(QLatin1Char('\n'));
    for (QStringView line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString name = decode(trimmed.mid(1, trimmed.size() - 2).trimmed().toString());
            current = findSection(sections, name);
            if (!current) {
                sections.append(Section{name, {}, {}});
                current = &sections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0)
            continue; // not a line we understand: ignore it, keep the rest
        const QString key = decode(line.left(eq).trimmed().toString());
        const QString value = decode(line.mid(eq + 1).trimmed().toString());
        if (key.isEmpty())
            continue;
        setEntry(*current, key, value);
    }
    return sections;
}

QByteArray SettingsStore::serialise(const QVector<Section> &sections)
{
    QString out;
    for (const auto &s : sections) {
        out += QLatin1Char('[') + encode(s.name, true) + QLatin1String("]\n");
        for (const auto &e : s.entries)
            out += encode(e.first, true) + QLatin1Char('=') + encode(e.second, false) + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

void SettingsStore::reloadIfChanged() const
{
    const QFileInfo info(m_path);
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (m_loaded && stamp == m_loadedStamp && size == m_loadedSize)
        return;
    QFile f(m_path);
    if (f.open(QIODevice::ReadOnly))
        m_sections = parse(f.readAll());
    else if (!info.exists())
        m_sections.clear();
    // An unreadable file keeps what we had: defaults on a first read.
    // Changes the disk refused still hold for this run.
    for (const Unsaved &p : std::as_const(m_unsaved))
        apply(m_sections, p.section, p.key, p.value);
    m_loadedStamp = stamp;
    m_loadedSize = size;
    m_loaded = true;
}

void SettingsStore::apply(QVector<Section> &sections, const QString &section, const QString &key, const QString &value)
{
    Section *target = findSection(sections, section);
    if (!target) {
        sections.append(Section{section, {}, {}});
        target = &sections.last();
    }
    setEntry(*target, key, value);
}

QString SettingsStore::fetchSetting(const QString &section, const QString &key, const QString &defaultValue) const
{
    reloadIfChanged();
    if (const Section *s = findSection(std::as_const(m_sections), section)) {
        const auto found = s->keyIndex.constFind(key.toCaseFolded());
        if (found != s->keyIndex.constEnd())
            return s->entries.at(*found).second;
    }
    return defaultValue;
}

QVector<SettingsStore::Entry> SettingsStore::fetchSection(const QString &section) const
{
    reloadIfChanged();
    const Section *s = findSection(std::as_const(m_sections), section);
    return s ? s->entries : QVector<Entry>();
}

bool SettingsStore::storeSetting(const QString &section, const QString &key, const QString &value)
{
    m_unsaved.append({section, key, value});
    return writeUnsaved(200, true);
}

SettingsStore::~SettingsStore()
{
    // The last change of a run may have met another editor's lock: one more,
    // longer try, so quitting right after an option change still keeps it.
    if (!m_unsaved.isEmpty())
        writeUnsaved(2000, false);
}

bool SettingsStore::writeUnsaved(int waitMs, bool report)
{
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());

    // Another running copy may have written since we last looked: lock, re-read,
    // apply our changes on top, write.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    // Briefly: a lock that cannot be had (a folder where the lock file goes)
    // must not freeze every option change.  A lock another live editor holds
    // is only held for one write, which a loaded machine may stretch: wait longer.
    bool locked = lock.tryLock(waitMs);
    qint64 holder = 0;
    QString host, app;
    if (!locked && lock.error() == QLockFile::LockFailedError && lock.getLockInfo(&holder, &host, &app))
        locked = lock.tryLock(std::max(waitMs, 1000));

    m_loaded = false;
    reloadIfChanged(); // puts the unsaved changes on top of what the disk has

    QSaveFile out(m_path);
    bool ok = locked && out.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bytes = serialise(m_sections);
        ok = out.write(bytes) == bytes.size();
        ok = ok && out.commit();
        if (!ok)
            out.cancelWriting();
    }
    if (ok)
        m_unsaved.clear();
    if (!ok && report && !m_problemReported && problemHandler()) {
        m_problemReported = true;
        problemHandler()(locked ? out.errorString() : QStringLiteral("its lock file cannot be taken"));
    }
    const QFileInfo after(m_path);
    m_loadedStamp = after.exists() ? after.lastModified() : QDateTime();
    m_loadedSize = after.exists() ? after.size() : -1;
    if (!ok) {
        // Keep the values for this run even though the disk refused them.
        m_loaded = true;
    }
    if (locked)
        lock.unlock();
    return ok;
}

bool SettingsStore::fetchBool(const QString &section, const QString &key, bool defaultValue) const
{
    const QString v = fetchSetting(section, key, defaultValue ? QStringLiteral("True") : QStringLiteral("False"));
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

bool SettingsStore::storeBool(const QString &section, const QString &key, bool value)
{
    return storeSetting(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}
