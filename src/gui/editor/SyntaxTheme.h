#pragma once

#include "core/syntax/HtmlLexer.h"

#include <QColor>
#include <QTextCharFormat>

class QPalette;

// Colours of the markup kinds, light or dark after the desktop's window colour,
// so coloured text stays readable on either.  Only colours change: the width
// of every character, and so the wrapping, stays that of plain text.
struct SyntaxTheme {
    QTextCharFormat formats[int(HtmlLexer::Kind::CodeKeyword) + 1];
    QColor matchBackground;
    bool dark = false;

    const QTextCharFormat &format(HtmlLexer::Kind kind) const { return formats[int(kind)]; }
    static SyntaxTheme forPalette(const QPalette &palette);
};
