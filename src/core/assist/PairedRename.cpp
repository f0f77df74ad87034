/*
 * Keeps the names of a start tag and its end tag equal while one of them is edited. A Session made
 * by begin records where both names lie. After an edit has reached the text, follow works out the
 * matching change to the partner, and advanced moves the session past both changes. The mirrored
 * functions instead work out that change before the text is touched. A session's offsets fit only
 * the text they were measured in, which holds can check.
 */
#include "core/assist/PairedRename.h"

#include "core/syntax/HtmlNames.h"
#include "core/syntax/TagMatcher.h"

namespace PairedRename {
namespace {

// A name a tag can have, or none at all (an emptied name empties its partner too).
bool isTagName(QStringView name)
{
    for (const QChar c : name)
        if (!HtmlNames::isNameChar(c))
            return false;
    return name.isEmpty() || name[0].isLetter();
}

int nameStartOf(QStringView text, const TagMatcher::Range &tag)
{
    return tag.start + (text.mid(tag.start, 2) == QLatin1String("</") ? 2 : 1);
}

} // namespace

std::optional<Session> begin(QStringView text, int caret, int limit)
{
    const auto pair = TagMatcher::find(text, caret, limit);
    if (!pair)
        return std::nullopt;
    Session s;
    s.nameStart = nameStartOf(text, pair->here);
    // The range runs from "<" to the end of the name: "</div" at 10 with length 5 gives nameStart
    // 12 and nameLength 3.
    s.nameLength = pair->here.start + pair->here.length - s.nameStart;
    s.partnerStart = nameStartOf(text, pair->partner);
    s.partnerLength = pair->partner.start + pair->partner.length - s.partnerStart;
    if (text.mid(s.nameStart, s.nameLength).compare(text.mid(s.partnerStart, s.partnerLength), Qt::CaseInsensitive)
        != 0)
        return std::nullopt;
    return s;
}

// Expects text with the edit already in it, while s still describes it before; delta is the net
// change in length. An edit touching either end of the name counts as part of it.
std::optional<Edit> follow(const Session &s, QStringView text, int editStart, int delta)
{
    if (editStart < s.nameStart || editStart > s.nameStart + s.nameLength)
        return std::nullopt;
    const int newLength = s.nameLength + delta;
    // An emptied name empties its partner too, so the next letters name both.
    if (newLength < 0 || s.nameStart + newLength > text.size())
        return std::nullopt;
    // The name must still be one name, exactly as long as the edit made it.
    if (!isTagName(text.mid(s.nameStart, newLength)))
        return std::nullopt;
    // A name character right after the counted length means the name runs on further than the
    // session knows.
    const int end = s.nameStart + newLength;
    if (end < text.size() && HtmlNames::isNameChar(text[end]))
        return std::nullopt;
    // Only a partner behind the edited name has moved. In "<b>x</b>", typing "i" after the first
    // "b" shifts the partner from 6 to 7, giving Edit{7, 1, "bi"}.
    const int partner = s.partnerStart > s.nameStart ? s.partnerStart + delta : s.partnerStart;
    return Edit{partner, s.partnerLength, text.mid(s.nameStart, newLength).toString()};
}

Session advanced(const Session &s, const Edit &edit, int delta)
{
    Session next = s;
    next.nameLength = s.nameLength + delta;
    const int partnerDelta = int(edit.text.size()) - edit.length;
    next.partnerStart = edit.start;
    next.partnerLength = int(edit.text.size());
    // Renaming a partner that stands earlier pushes the edited name along by the partner's own
    // change in length.
    if (edit.start < s.nameStart)
        next.nameStart += partnerDelta;
    return next;
}

std::optional<Edit> mirrored(QStringView text, int from, int to, QStringView typed, int limit)
{
    if (from < 0 || to < from || to > text.size())
        return std::nullopt;
    const auto s = begin(text, to, limit);
    if (!s)
        return std::nullopt;
    return mirrored(text, *s, from, to, typed);
}

std::optional<Edit> mirrored(QStringView text, const Session &s, int from, int to, QStringView typed)
{
    if (from < s.nameStart || to > s.nameStart + s.nameLength || s.nameStart + s.nameLength > text.size())
        return std::nullopt;
    // Joins what stays before the replaced range, the typed text and what stays after it: "div"
    // with "iv" replaced by "l" gives "dl". The text is still unchanged, so partnerStart needs no
    // shift.
    const QString name = text.mid(s.nameStart, from - s.nameStart).toString() + typed.toString()
                         + text.mid(to, s.nameStart + s.nameLength - to).toString();
    if (!isTagName(name))
        return std::nullopt;
    return Edit{s.partnerStart, s.partnerLength, name};
}

bool holds(const Session &s, QStringView text)
{
    const auto opens = [&](int nameStart) {
        return (nameStart >= 1 && text[nameStart - 1] == QLatin1Char('<'))
               || (nameStart >= 2 && text[nameStart - 1] == QLatin1Char('/')
                   && text[nameStart - 2] == QLatin1Char('<'));
    };
    // The bounds are tested before opens reads the characters in front of each name.
    if (s.nameStart < 0 || s.partnerStart < 0 || s.nameStart + s.nameLength > text.size()
        || s.partnerStart + s.partnerLength > text.size() || !opens(s.nameStart) || !opens(s.partnerStart))
        return false;
    const auto endsName = [&](int end) { return end >= text.size() || !HtmlNames::isNameChar(text[end]); };
    return endsName(s.nameStart + s.nameLength) && endsName(s.partnerStart + s.partnerLength)
           && text.mid(s.nameStart, s.nameLength)
                      .compare(text.mid(s.partnerStart, s.partnerLength), Qt::CaseInsensitive)
                  == 0;
}

} // namespace PairedRename
