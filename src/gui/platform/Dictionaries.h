#pragma once

#include "core/spelling/Speller.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>

// The Hunspell dictionaries installed on the machine (DICPATH, then
// /usr/share/hunspell), each loaded the first time a page needs it, with
// the user's word list and the words ignored for this run.  Safe to use
// from the thread that checks pages.
class Dictionaries : public QObject
{
    Q_OBJECT
public:
    static Dictionaries &instance();

    // Dictionary names ("en_US"), sorted; empty when none is installed.
    QStringList installed() const;
    // Why spelling cannot be checked, for greyed entries; empty when it can.
    QString unavailableReason() const;
    // The dictionary for a lang attribute's value, as SpellingLanguage picks
    // it with the desktop's locale; empty when none fits.
    QString dictionaryFor(const QString &lang) const;
    // Loads it the first time; null when it cannot be read.
    std::shared_ptr<const Speller> speller(const QString &name);

    // The personal word list's file; tests point it elsewhere.
    void setPersonalPath(const QString &path);
    bool addToPersonal(const QString &word, QString *error);
    void ignore(const QString &word);

Q_SIGNALS:
    // A word became correct everywhere: pages are checked again.
    void wordsAccepted();

private:
    Dictionaries();
    void accept(const QString &word);

    mutable QMutex m_mutex;
    QHash<QString, QString> m_paths; // name → .dic path
    QHash<QString, std::shared_ptr<Speller>> m_loaded;
    QString m_personalPath;
    QStringList m_personal;
    QSet<QString> m_ignored;
};
