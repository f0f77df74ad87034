#pragma once

#include <QByteArray>

// A statistical guess of a legacy encoding from a page's bytes (uchardet):
// a label such as "WINDOWS-1251", or empty when it cannot tell.
namespace CharsetGuess {
QByteArray guess(const QByteArray &bytes);
// Lets TextEncoding::detect use the guess.
void install();
} // namespace CharsetGuess
