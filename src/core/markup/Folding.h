#pragma once

#include "core/filetype/FileType.h"
#include "core/markup/Structure.h"

#include <QStringView>
#include <QVector>

// The pieces of a document that fold to their first line: elements whose
// tags stand on different lines, comments over several lines, a style
// sheet's rules, a script's brace and bracket blocks.
namespace Folding {

using Region = Structure::Span;

// Every region, ordered by start, an enclosing one before those inside it.
QVector<Region> regions(QStringView text, FileType::Type type);

// What Fold All folds: in a page the regions directly inside <body> (those at
// the top when there is no body), in other types every region.
QVector<Region> foldAll(QStringView text, FileType::Type type);

// The innermost region holding offset `at`; nothing when none does.
std::optional<Region> innermost(const QVector<Region> &regions, int at);

// A folded region that moves with the text.  Its keys are its first and last
// characters (a start tag and an end tag, a rule's first line and brace):
// an edit that touches either opens the fold, an edit elsewhere moves it.
struct Fold {
    Region region;
    int startKey = 0; // length of the key at region.start
    int endKey = 0;   // length of the key ending at region.end
};
Fold foldOf(QStringView text, const Region &region);
// Follows an edit: at `at`, `removed` characters gave way to `added`.  False
// when the fold opens.
bool follow(Fold &fold, int at, int removed, int added);

} // namespace Folding
