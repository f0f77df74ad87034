#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Keeps a start tag's and an end tag's names equal while one of them is
// being renamed.
namespace PairedRename {

struct Session {
    int nameStart = -1; // of the tag being edited
    int nameLength = 0;
    int partnerStart = -1; // of the partner's name
    int partnerLength = 0;
};

// Before an edit: the session when the caret at `caret` stands in (or at
// the end of) a tag name whose partner has the same name.
std::optional<Session> begin(QStringView text, int caret, int limit = 100000);

struct Edit {
    int start;
    int length;
    QString text;
};

// After an edit that changed the text by `delta` characters at the edited
// name, read from `text` (the text after the edit): the partner's new name,
// or nothing when the names no longer pair (the name was split, or
// the edit reached outside it).  An emptied name empties the partner.
std::optional<Edit> follow(const Session &session, QStringView text, int editStart, int delta);

// The session after edit was applied, for the next keystroke: the names,
// even emptied, stay paired while the caret stays in them.
Session advanced(const Session &session, const Edit &edit, int delta);
// For an edit that replaces from..to of one tag name with `typed`, before it
// is made: the partner's edit that keeps the pair's names equal.  Nothing
// when the edit reaches outside the name, leaves no name (an emptied one
// empties the partner), or the partner's name is not the same.  This is
// how a rename is followed at several carets at once, from one text.
std::optional<Edit> mirrored(QStringView text, int from, int to, QStringView typed, int limit = 100000);
// The same for a pair already known (kept while a name is emptied and typed anew).
std::optional<Edit> mirrored(QStringView text, const Session &session, int from, int to, QStringView typed);
// Whether a kept session still describes text: two tag names, equal.
bool holds(const Session &session, QStringView text);

} // namespace PairedRename
