#pragma once

#include "core/syntax/Lexers.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>

// The words of a page a reader sees, as a spell checker should get them:
// text between tags and the human-readable attribute values, references
// decoded, each with the language the markup around it declares.  Markup,
// script, style, comments, technical elements (code, pre, kbd, samp, var),
// URLs, e-mail addresses, file names, words with digits and words in
// capitals are left out.
namespace SpellingText {

struct Word {
    int start = 0;  // in the page's text, references counted as written
    int length = 0; // up to the end of the word's last character there
    QString word;   // decoded
    QString lang;   // the nearest lang attribute, as written; empty when none
};

// Characters beyond letters that a language's dictionary takes inside a
// word (an apostrophe and a hyphen always are).
using WordCharacters = std::function<QString(const QString &lang)>;

QVector<Word> words(QStringView page, const WordCharacters &extra = {});

// An element open at a place, as far as spelling cares.
struct Open {
    QString name;
    QString lang;
    bool technical = false;
};
// A place between tags and the elements open there: a scan can start at it
// as long as the text before it has not changed.
struct Checkpoint {
    int at = 0;
    QVector<Open> open;
};
// The words that start in from..to, the scan started at start (the top
// when none); checkpoints, when given, get places about every 32,768
// characters of the part scanned (which then runs to the page's end).
// Without readAttributes only the text between tags counts (XML).
QVector<Word> words(QStringView page, const WordCharacters &extra, int from, int to, const Checkpoint *start = nullptr,
                    QVector<Checkpoint> *checkpoints = nullptr, bool readAttributes = true);

// The words of one stretch of plain text (decoded), offsets into it.
QVector<Word> wordsOfText(QStringView text, const QString &extra = {});

// The words of code a reader sees: those in its comments and strings, as the
// lexer of its language finds them (CSS, JavaScript); text starts in the state given.
QVector<Word> wordsOfCode(QStringView text, const Lexers::Lexer &lexer, const QString &extra = {},
                          HtmlLexer::State start = HtmlLexer::Start);

} // namespace SpellingText
