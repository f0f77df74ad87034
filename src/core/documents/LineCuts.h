#pragma once

#include <QStringView>
#include <QVector>

// Where to cut a very long line into pieces the text widget lays out quickly:
// each piece at most `longest` characters, cut after a ">" or at a space
// near the `target` length when there is one, never inside a surrogate pair
// or between CR and LF.
namespace LineCuts {

// Lines longer than this are kept in pieces.
constexpr int LongLine = 3000;
// Pieces are cut near this length and cut again when typing makes one longer than LongLine.
constexpr int Target = 1500;

// Whether any line of text (LF breaks) is longer than LongLine.
bool hasLongLine(QStringView text);

// The offsets in line after which a new piece starts, ascending; empty when
// the line is no longer than `longest`.
QVector<int> cuts(QStringView line, int target = Target, int longest = LongLine);

} // namespace LineCuts
