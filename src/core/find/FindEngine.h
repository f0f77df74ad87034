#pragma once

#include <QString>

// Searching and replacing over a document's text, without the editor: the
// dialog finds here and then selects or replaces in the editor in one edit.
namespace FindEngine {

struct Options {
    bool matchCase = false;
    // The occurrence is neither preceded nor followed by a letter, digit or underscore.
    bool wholeWord = false;
};

// First occurrence at or after start, or -1.  A start beyond the end, or an
// empty needle, finds nothing.
qsizetype find(const QString &text, const QString &needle, qsizetype start, Options options);

struct ChangeAll {
    QString text;
    qint64 count = 0;
    // Where the last inserted change text ends in the new text.
    qsizetype lastEnd = 0;
};
// Every occurrence replaced, searching on behind each inserted change text,
// so a change text holding the find text is never found again.
ChangeAll changeAll(const QString &text, const QString &needle, const QString &change, Options options);

} // namespace FindEngine
