#pragma once

#include <QFont>
#include <QString>

class QPrinter;

namespace Printing {

// Lays text out in font on the printer's pages inside margins measured in
// twips from the paper's edges, whatever the printer's unprintable border,
// and prints it page after page.  Returns the number of pages printed.
int renderToPrinter(const QString &text, const QFont &font, QPrinter &printer, int left = 1440, int top = 1440,
                    int right = 1440, int bottom = 1440);

} // namespace Printing
