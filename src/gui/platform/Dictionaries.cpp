/*
 * Finds the installed dictionaries once, at construction, and loads each on first request into a
 * speller that is then shared by all callers. Personal and ignored words are kept here and pushed
 * into every loaded speller, while one still loading picks them up just before it is stored. Three
 * kinds of lock are involved: one for creating and destroying Hunspell objects, one in each
 * speller for its cache and codecs, and one for the lists here. The last may be held while a
 * speller's own is taken, never the reverse. None of them is recursive, so methods that lock must
 * not be called with the same lock held.
 */
#include "gui/platform/Dictionaries.h"

#include "core/spelling/PersonalWords.h"
#include "core/spelling/SpellingLanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

#include <hunspell.hxx>

namespace {

// Hunspell shares one Unicode table among all its objects and counts them
// without a lock: two made (or one made and one dropped) on different threads
// at once lose the table or free it under the other.
QMutex &hunspellLifetime()
{
    static QMutex mutex;
    return mutex;
}

std::unique_ptr<Hunspell> makeHunspell(const QString &aff, const QString &dic)
{
    // Held until the object is fully built, since the constructor is what touches the shared
    // table.
    QMutexLocker lock(&hunspellLifetime());
    return std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
}

class HunspellSpeller : public Speller
{
public:
    HunspellSpeller(const QString &aff, const QString &dic) : m_hunspell(makeHunspell(aff, dic))
    {
        const QByteArray encoding = QByteArray::fromStdString(m_hunspell->get_dict_encoding());
        m_encoder = QStringEncoder(encoding.isEmpty() ? "ISO-8859-1" : encoding.constData());
        m_decoder = QStringDecoder(encoding.isEmpty() ? "ISO-8859-1" : encoding.constData());
        // Encoder and decoder are replaced together, so that words going in and suggestions coming
        // out use the same encoding.
        if (!m_encoder.isValid()) {
            m_encoder = QStringEncoder(QStringEncoder::Utf8);
            m_decoder = QStringDecoder(QStringDecoder::Utf8);
        }
        // Has to follow the choice of codec, because decode uses m_decoder.
        m_wordChars = decode(m_hunspell->get_wordchars_cpp());
    }

    bool isCorrect(const QString &word) const override
    {
        // Needed although the method is const: a lookup changes the cache and the encoder's state.
        QMutexLocker lock(&m_mutex);
        if (m_accepted.contains(word))
            return true;
        if (auto it = m_cache.constFind(word); it != m_cache.cend())
            return *it;
        bool ok = true;
        // A word the dictionary's encoding cannot hold is none it could judge.
        if (const auto bytes = encode(word); bytes)
            ok = m_hunspell->spell(*bytes);
        // Bounds the memory used; the whole cache is dropped, which costs only repeated lookups.
        if (m_cache.size() > 200000)
            m_cache.clear();
        m_cache.insert(word, ok);
        return ok;
    }

    QStringList suggestions(const QString &word) const override
    {
        QMutexLocker lock(&m_mutex);
        QStringList out;
        if (const auto bytes = encode(word); bytes)
            for (const std::string &s : m_hunspell->suggest(*bytes))
                out.append(decode(s));
        return out;
    }

    ~HunspellSpeller() override
    {
        // The reset is explicit because members are destroyed after this body, when the lock would
        // already be released.
        QMutexLocker lock(&hunspellLifetime());
        m_hunspell.reset();
    }

    QString wordCharacters() const override { return m_wordChars; }

    void accept(const QString &word)
    {
        QMutexLocker lock(&m_mutex);
        m_accepted.insert(word);
        m_cache.remove(word);
        // The dictionary also takes its capitalised forms.
        if (const auto bytes = encode(word); bytes)
            m_hunspell->add(*bytes);
        // Adding one word can change the verdict on its other forms, so no cached answer is kept.
        m_cache.clear();
    }

private:
    std::optional<std::string> encode(const QString &word) const
    {
        QByteArray bytes = m_encoder.encode(word);
        if (m_encoder.hasError()) {
            // The encoder remembers an error; without the reset the following words would be
            // refused too. A Cyrillic word under ISO-8859-1 ends here, so isCorrect passes it and
            // suggestions returns an empty list.
            m_encoder.resetState();
            return std::nullopt;
        }
        return bytes.toStdString();
    }
    QString decode(const std::string &s) const
    {
        QString text = m_decoder.decode(QByteArrayView(s.data(), qsizetype(s.size())));
        m_decoder.resetState();
        return text;
    }

    mutable QMutex m_mutex;
    std::unique_ptr<Hunspell> m_hunspell;
    mutable QStringEncoder m_encoder;
    mutable QStringDecoder m_decoder;
    QString m_wordChars;
    mutable QHash<QString, bool> m_cache;
    QSet<QString> m_accepted;
};

QStringList searchFolders()
{
    QStringList folders;
    // DICPATH=/a::/b gives /a, /b and then the system folder. The order matters, as the first
    // folder holding a name wins.
    for (const QString &p : qEnvironmentVariable("DICPATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(p);
    folders.append(QStringLiteral("/usr/share/hunspell"));
    return folders;
}

} // namespace

Dictionaries &Dictionaries::instance()
{
    // Built by the first call, whose thread becomes the one this QObject belongs to.
    static Dictionaries dictionaries;
    return dictionaries;
}

Dictionaries::Dictionaries() : m_personalPath(PersonalWords::defaultPath())
{
    for (const QString &folder : searchFolders()) {
        const QDir dir(folder);
        for (const QFileInfo &dic : dir.entryInfoList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable)) {
            // en_US.dic is listed as en_US, and only with en_US.aff beside it, which speller
            // relies on when it derives that path.
            const QString name = dic.completeBaseName();
            // Hyphenation and thesaurus files share the folder with other endings.
            if (m_paths.contains(name) || name.startsWith(QLatin1String("hyph_"))
                || !QFileInfo::exists(dir.filePath(name + QStringLiteral(".aff"))))
                continue;
            m_paths.insert(name, dic.absoluteFilePath());
        }
    }
    m_personal = PersonalWords::read(m_personalPath);
}

QStringList Dictionaries::installed() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names = m_paths.keys();
    names.sort();
    return names;
}

QString Dictionaries::unavailableReason() const
{
    // installed takes the mutex itself, so it must not be held here.
    if (!installed().isEmpty())
        return QString();
    return QStringLiteral("No spelling dictionary is installed: install one, such as the hunspell-en-us package.");
}

QString Dictionaries::dictionaryFor(const QString &lang) const
{
    return SpellingLanguage::dictionaryFor(lang, installed(), QLocale::system().name());
}

std::shared_ptr<const Speller> Dictionaries::speller(const QString &name)
{
    QString dic;
    QStringList accepted;
    {
        QMutexLocker lock(&m_mutex);
        if (auto it = m_loaded.constFind(name); it != m_loaded.cend())
            return *it;
        dic = m_paths.value(name);
        // A copy of the words known now; comparing with it later shows which were added during
        // loading.
        accepted = m_personal + QStringList(m_ignored.cbegin(), m_ignored.cend());
    }
    if (dic.isEmpty())
        return nullptr;
    // Reading a dictionary takes a while; nobody waits on the lock for it.
    QString aff = dic;
    // Swaps the last four characters, so /x/en_US.dic becomes /x/en_US.aff.
    aff.replace(aff.size() - 4, 4, QStringLiteral(".aff"));
    auto speller = std::make_shared<HunspellSpeller>(aff, dic);
    for (const QString &w : std::as_const(accepted))
        speller->accept(w);
    QMutexLocker lock(&m_mutex);
    // Another thread may have loaded the same dictionary meanwhile. The one stored first is kept
    // and this one dropped, so all callers share a single speller.
    if (auto it = m_loaded.constFind(name); it != m_loaded.cend())
        return *it;
    // Words accepted while it loaded.
    for (const QString &w : std::as_const(m_personal))
        if (!accepted.contains(w))
            speller->accept(w);
    for (const QString &w : std::as_const(m_ignored))
        if (!accepted.contains(w))
            speller->accept(w);
    m_loaded.insert(name, speller);
    return speller;
}

void Dictionaries::setPersonalPath(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_personalPath = path;
    m_personal = PersonalWords::read(path);
    for (const auto &speller : std::as_const(m_loaded))
        for (const QString &w : std::as_const(m_personal))
            static_cast<HunspellSpeller *>(speller.get())->accept(w);
}

bool Dictionaries::addToPersonal(const QString &word, QString *error)
{
    QString path;
    {
        QMutexLocker lock(&m_mutex);
        // Copied out so that the file is written without holding the lock.
        path = m_personalPath;
    }
    const bool written = PersonalWords::add(path, word, error);
    // Held for this run even when the list could not be written.
    {
        QMutexLocker lock(&m_mutex);
        // Listed before accept runs: a speller stored between the two steps has then already taken
        // the word from the list. The other order could miss it.
        m_personal.append(word);
    }
    accept(word);
    return written;
}

void Dictionaries::ignore(const QString &word)
{
    {
        QMutexLocker lock(&m_mutex);
        // Kept in memory only, and listed before accept for the same reason as in addToPersonal.
        m_ignored.insert(word);
    }
    accept(word);
}

void Dictionaries::accept(const QString &word)
{
    {
        QMutexLocker lock(&m_mutex);
        for (const auto &speller : std::as_const(m_loaded))
            static_cast<HunspellSpeller *>(speller.get())->accept(word);
    }
    // Emitted after the lock is released, since a directly connected slot may call speller or
    // installed, which would deadlock on the mutex.
    Q_EMIT wordsAccepted();
}
