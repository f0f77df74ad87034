#pragma once

#include <QString>
#include <QStringList>

// One dictionary's judgement of words.  Implementations are safe to call
// from the thread that checks a page in the background and the one that
// asks for suggestions.
class Speller
{
public:
    virtual ~Speller() = default;
    virtual bool isCorrect(const QString &word) const = 0;
    virtual QStringList suggestions(const QString &word) const = 0;
    // Characters beyond letters the dictionary takes inside a word.
    virtual QString wordCharacters() const = 0;
};

namespace Spelling {

// Up to max suggestions for a misspelled word.  A capitalised word is also
// looked up in lower case and those suggestions, capitalised, come first:
// "Teh" offers "The" before anything else.
QStringList suggestionsFor(const QString &word, const Speller &speller, int max = 5);

} // namespace Spelling
