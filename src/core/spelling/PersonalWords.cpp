/*
 * Keeps a word list as a UTF-8 text file with one word per line. read() and add() share wordsIn(),
 * so both agree on what counts as an entry. add() appends to the existing bytes instead of
 * rebuilding the list, which preserves order and blank lines.
 */
#include "core/spelling/PersonalWords.h"

#include "core/settings/UserPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace PersonalWords {

QString defaultPath()
{
    return UserPaths::dataFolder() + QStringLiteral("/words");
}

namespace {

QStringList wordsIn(const QByteArray &bytes)
{
    QStringList words;
    const QString text = QString::fromUtf8(bytes);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Trimming also removes the CR of files with CR LF line ends.
        const QString w = line.trimmed();
        if (!w.isEmpty())
            words.append(w);
    }
    return words;
}

} // namespace

QStringList read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return wordsIn(file.readAll());
}

bool add(const QString &path, const QString &word, QString *error)
{
    const QString w = word.trimmed();
    // A line break inside the word would read back as two entries.
    if (w.isEmpty() || w.contains(QLatin1Char('\n')) || w.contains(QLatin1Char('\r'))) {
        if (error)
            *error = QStringLiteral("Not a word.");
        return false;
    }
    QByteArray bytes;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly)) {
            if (error)
                *error = old.errorString();
            return false;
        }
        bytes = old.readAll();
        old.close();
        // A word already listed, in the same letter case, is a success without a write.
        if (wordsIn(bytes).contains(w))
            return true;
        // Without this, adding "bar" after an unterminated "foo" would store "foobar".
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += '\n';
    }
    bytes += w.toUtf8() + '\n';
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be made.").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace PersonalWords
