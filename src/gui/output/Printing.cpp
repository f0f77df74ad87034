/*
 * Prints plain text by laying it out in a QTextDocument whose page is the paper less its margins,
 * then painting one slice of that document on each sheet. When the margins leave no room or the
 * painter cannot start, it returns 0.
 */
#include "gui/output/Printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

namespace Printing {

int renderToPrinter(const QString &text, const QFont &font, QPrinter &printer, int left, int top, int right, int bottom)
{
    // Coordinates from the paper's corner, so the margins are the paper's.
    printer.setFullPage(true);
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    // A twip is 1/1440 inch: a margin of 720 at 600 dpi is 300 device pixels.
    const double l = left * dpiX / 1440.0;
    const double t = top * dpiY / 1440.0;
    const QSizeF body(paper.width() - l - right * dpiX / 1440.0, paper.height() - t - bottom * dpiY / 1440.0);
    if (body.width() <= 0 || body.height() <= 0)
        return 0;

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setPlainText(text);
    doc.setPageSize(body);

    const int pages = doc.pageCount();
    QPainter painter(&printer);
    if (!painter.isActive())
        return 0;
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        // With a body 6000 high and t at 600, page i = 1 shifts by -5400, so document height 6000
        // lands at 600 on the paper.
        painter.translate(l, t - i * body.height());
        doc.drawContents(&painter, QRectF(QPointF(0, i * body.height()), body));
        painter.restore();
    }
    painter.end();
    return pages;
}

} // namespace Printing
