#pragma once

#include <QStringView>

#include <optional>

// Finds the partner of the tag whose name holds the caret: the closing tag of
// an opening one and the other way round, counting nesting of that name and
// skipping comments, scripts and styles.
namespace TagMatcher {

// A tag's "<" or "</" and its name.
struct Range {
    int start;
    int length;
    bool operator==(const Range &o) const { return start == o.start && length == o.length; }
};

struct Pair {
    Range here;
    Range partner;
};

// Nothing when the caret is not in a tag name, the tag is void or closes
// itself, or no partner lies within limit characters of the caret: the search
// gives up quietly rather than keep the caller waiting.
std::optional<Pair> find(QStringView text, int caret, int limit = 200000);

// Whether a caret at `at` stands in a tag's name ("<di|v>", "</p|>"): a cheap
// look at one line before any search.
bool inTagName(QStringView line, int at);

} // namespace TagMatcher
