/*
 * Turns a job's text into marks for its misspelled words. The file type decides which words are
 * read, each word's language or the job's own picks the dictionary, and a word its speller rejects
 * becomes a mark. A part is scanned from job.base and its results are shifted to page offsets; a
 * whole page needs no shift and can be canceled. The job's revision goes back with the outcome, so
 * that SpellingMarks can drop results for text changed since.
 */
#include "gui/assist/SpellingCheck.h"

#include "core/spelling/SpellingLanguage.h"
#include "gui/platform/Dictionaries.h"

#include <QSet>

#include <algorithm>

namespace SpellingCheck {

using Outcome = SpellingMarks::Outcome;

SpellingMarks::Outcome run(const Job &job, const std::function<bool()> &canceled)
{
    Dictionaries &dictionaries = Dictionaries::instance();
    QHash<QString, QString> dictionaryOf;
    // Keeps each speller alive for the run, as the lambda below hands out plain pointers.
    QHash<QString, std::shared_ptr<const Speller>> spellers;
    QSet<QString> unchecked;
    auto dictionary = [&](const QString &lang) -> QString {
        // A language set for the document overrules every lang, and unchecked then stays empty.
        if (!job.language.isEmpty())
            return job.language;
        auto it = dictionaryOf.constFind(lang);
        if (it == dictionaryOf.cend()) {
            // An empty answer is cached too, so a language without a dictionary is looked up once.
            it = dictionaryOf.insert(lang, dictionaries.dictionaryFor(lang));
            if (it->isEmpty())
                unchecked.insert(lang);
        }
        return *it;
    };
    auto speller = [&](const QString &name) -> const Speller * {
        if (name.isEmpty())
            return nullptr;
        auto it = spellers.constFind(name);
        if (it == spellers.cend())
            it = spellers.insert(name, dictionaries.speller(name));
        return it->get();
    };
    // Characters other than letters and digits that the dictionary counts as part of a word; none
    // without a speller.
    const SpellingText::WordCharacters extra = [&](const QString &lang) {
        const Speller *s = speller(dictionary(lang));
        QString chars;
        if (s)
            for (QChar c : s->wordCharacters())
                if (!c.isLetterOrNumber())
                    chars += c;
        return chars;
    };
    Outcome outcome;
    outcome.revision = job.revision;
    const FileType::Spelled spelled = FileType::traits(job.type).spelled;
    const bool code = spelled == FileType::Spelled::CommentsAndStrings;
    if (job.part) {
        // The lines an edit touched, the scan picked up where the text before them is as it was.
        const bool plain = spelled == FileType::Spelled::Everything;
        // Offsets here count from job.base: with base 1000, first 1200 and last 1500 a page's scan
        // is given 200 to 500, and a word found at 230 is marked at 1230.
        QVector<SpellingText::Word> words =
            code    ? SpellingText::wordsOfCode(job.text, Lexers::forType(job.type), extra(QString()), job.codeState)
            : plain ? SpellingText::wordsOfText(job.text, extra(QString()))
                    : SpellingText::words(job.text, extra, job.first - job.base, job.last - job.base, &job.start,
                                          job.window ? &outcome.checkpoints : nullptr,
                                          spelled != FileType::Spelled::TextContent);
        // Places past the part may rest on a tag the text was cut in.
        outcome.checkpoints.erase(
            std::remove_if(outcome.checkpoints.begin(), outcome.checkpoints.end(),
                           [&](const SpellingText::Checkpoint &c) { return c.at + job.base > job.last; }),
            outcome.checkpoints.end());
        // Shifted only after the removal above, which adds the base itself.
        for (auto &c : outcome.checkpoints)
            c.at += job.base;
        // These two scans take no range, so words starting outside first to last, the end
        // excluded, are dropped here.
        if (code || plain)
            words.erase(std::remove_if(words.begin(), words.end(),
                                       [&](const SpellingText::Word &w) {
                                           return w.start < job.first - job.base || w.start >= job.last - job.base;
                                       }),
                        words.end());
        outcome.first = job.first;
        outcome.last = job.last;
        outcome.edited = !job.window;
        outcome.window = job.window;
        for (auto &w : words) {
            w.start += job.base;
            const QString name = dictionary(w.lang);
            // Without a speller the word passes unmarked; its language is in unchecked instead.
            if (const Speller *s = speller(name); s && !s->isCorrect(w.word))
                outcome.marks.append({w.start, w.length, w.word, name});
        }
        QStringList langs(unchecked.cbegin(), unchecked.cend());
        // The empty lang, which code and plain text are looked up with, names no language to
        // report.
        langs.removeAll(QString());
        outcome.unchecked = langs;
        return outcome;
    }
    // Code is read in its comments and strings, plain text whole, pages as their readers see them.
    const auto words = code ? SpellingText::wordsOfCode(job.text, Lexers::forType(job.type), extra(QString()))
                       : spelled == FileType::Spelled::Everything
                           ? SpellingText::wordsOfText(job.text, extra(QString()))
                           : SpellingText::words(job.text, extra, 0, int(job.text.size()), nullptr,
                                                 &outcome.checkpoints, spelled != FileType::Spelled::TextContent);
    auto misspelled = [&](const SpellingText::Word &w, QVector<SpellingMarks::Mark> &out) {
        const QString name = dictionary(w.lang);
        if (const Speller *s = speller(name); s && !s->isCorrect(w.word))
            out.append({w.start, w.length, w.word, name});
    };
    for (const auto &w : words) {
        // Asked whenever the count of marks is a multiple of 256, zero included; a stopped check
        // returns with complete still false.
        if (canceled && (outcome.marks.size() & 255) == 0 && canceled())
            return outcome;
        misspelled(w, outcome.marks);
    }
    // Set only after the last word, because SpellingMarks::apply() replaces all marks and
    // checkpoints on seeing it.
    outcome.complete = true;
    QStringList langs(unchecked.cbegin(), unchecked.cend());
    langs.removeAll(QString());
    // A QSet has no fixed order; sorting makes the language reported first predictable.
    langs.sort();
    outcome.unchecked = langs;
    return outcome;
}

} // namespace SpellingCheck
