/*
 * Merges a speller's answers for a word and its lower-case form into one short list without
 * repeats.
 */
#include "core/spelling/Speller.h"

namespace Spelling {

QStringList suggestionsFor(const QString &word, const Speller &speller, int max)
{
    QStringList out;
    auto add = [&](const QString &s) {
        if (out.size() < max && !s.isEmpty() && s != word && !out.contains(s))
            out.append(s);
    };
    // All capitals and single letters such as "A" fail this test, because their tail equals its
    // own upper case.
    const bool capitalised = !word.isEmpty() && word[0].isUpper() && word.mid(1) != word.mid(1).toUpper();
    if (capitalised) {
        for (const QString &s : speller.suggestions(word.toLower()))
            add(s.left(1).toUpper() + s.mid(1));
    }
    for (const QString &s : speller.suggestions(word))
        add(s);
    return out;
}

} // namespace Spelling
