#pragma once

#include <QString>
#include <QStringList>

// Which installed dictionary checks text of a declared language, and how
// dictionaries and languages are named to the user.  Dictionary names are
// the files' own: "en_US", "de_AT".
namespace SpellingLanguage {

// The dictionary for a lang attribute's value ("en", "de-AT", "pt-BR",
// "zh-Hant-TW"): the one of its language and region, else its language's
// in the desktop's region, else the language's main one (de_DE, fr_FR,
// en_US), else the first of its language.  An empty lang takes the desktop
// locale's ("de_AT.UTF-8"), then the first English dictionary.  Empty when
// nothing installed fits: text in that language is not checked.
QString dictionaryFor(const QString &lang, const QStringList &installed, const QString &desktopLocale);

// "German (Germany)" for "de_DE"; the name itself when Qt knows no language by it.
QString displayName(const QString &dictionary);

// The Debian package that would check text in lang: "hunspell-de-at" or "hunspell-fr".
QString packageFor(const QString &lang);

} // namespace SpellingLanguage
