/*
 * Finds text and replaces every occurrence in a plain string, with optional case and whole-word
 * matching. find() and changeAll() share the same indexOf search and the same wholeWordAt() test,
 * and both step one character past a rejected candidate. They differ in what counts as the
 * preceding character: find() reads it from the text, changeAll() from the text as already edited.
 */
#include "core/find/FindEngine.h"

namespace FindEngine {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark();
}

Qt::CaseSensitivity sensitivity(Options o)
{
    return o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// prev is the character in front of the occurrence (null at the start).
bool wholeWordAt(const QString &text, qsizetype pos, qsizetype len, QChar prev)
{
    // A null prev means nothing stands in front, which counts as a word boundary, as does the end
    // of the text.
    if (!prev.isNull() && isWordChar(prev))
        return false;
    const qsizetype end = pos + len;
    return end >= text.size() || !isWordChar(text.at(end));
}

} // namespace

qsizetype find(const QString &text, const QString &needle, qsizetype start, Options options)
{
    if (needle.isEmpty() || start < 0 || start > text.size())
        return -1;
    qsizetype from = start;
    while (true) {
        const qsizetype p = text.indexOf(needle, from, sensitivity(options));
        if (p < 0)
            return -1;
        if (!options.wholeWord || wholeWordAt(text, p, needle.size(), p > 0 ? text.at(p - 1) : QChar()))
            return p;
        // Stepping by one rather than by the needle's length keeps an overlapping occurrence from
        // being skipped.
        from = p + 1;
    }
}

ChangeAll changeAll(const QString &text, const QString &needle, const QString &change, Options options)
{
    ChangeAll out;
    if (needle.isEmpty()) {
        out.text = text;
        return out;
    }
    QString result;
    // Unchanged text is copied only when a replacement is made, so a rejected candidate stays in
    // the pending stretch from copied onwards.
    qsizetype copied = 0; // text before this is already in result
    qsizetype from = 0;
    while (from <= text.size()) {
        const qsizetype p = text.indexOf(needle, from, sensitivity(options));
        if (p < 0)
            break;
        if (options.wholeWord) {
            // In the edited document the character in front may be the end of the last change text.
            QChar prev;
            // Replacing "-a" by "+" in "-a-a" shows why: at the second match p equals copied, so
            // prev is "+" and the match counts. The original "a" in front would have refused it.
            // If nothing has been output yet, prev stays null.
            if (p > copied)
                prev = text.at(p - 1);
            else if (!result.isEmpty())
                prev = result.back();
            if (!wholeWordAt(text, p, needle.size(), prev)) {
                from = p + 1;
                continue;
            }
        }
        if (result.isEmpty() && out.count == 0)
            result.reserve(text.size() + qMax<qsizetype>(0, change.size() - needle.size()) * 16);
        result.append(QStringView(text).mid(copied, p - copied));
        result.append(change);
        out.lastEnd = result.size();
        copied = p + needle.size();
        // Searching resumes in the original text behind the match, so inserted text is not
        // searched.
        from = copied;
        ++out.count;
    }
    if (out.count == 0) {
        out.text = text;
        return out;
    }
    // The tail behind the last match still has to be copied.
    result.append(QStringView(text).mid(copied));
    out.text = result;
    return out;
}

} // namespace FindEngine
