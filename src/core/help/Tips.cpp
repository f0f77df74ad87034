/*
 * Supplies the wording of the numbered tips and the pseudo-random draws that choose among them.
 * nextTipNumber() scales a draw from next() by Count and adds 1, which gives a number that
 * tipText() has a case for. The two share no state: tipText() depends on its argument alone, while
 * each Generator carries its own 64-bit state and advances it on every draw.
 */
#include "core/help/Tips.h"

namespace Tips {

QString tipText(int n)
{
    using namespace ProductInfo;
    // The cases must cover 1 to Count. A tip added here without raising Count is not drawn, and
    // raising Count without adding a case makes some draws return an empty string.
    switch (n) {
    case 1:
        // QStringLiteral accepts only a literal, so the ProductInfo strings are joined on at run
        // time. The line break is a carriage return plus a line feed, which code showing the tip
        // has to cope with.
        return QStringLiteral("Visit the HTML Quendle! Homepage for recent updates and information!\r\n") + Homepage
               + QLatin1Char('.');
    case 2:
        return QStringLiteral("HTML Quendle! suports drag and drop text!\r\n"
                              "So you can highlight text and drag it from one document to another.");
    case 3:
        return QStringLiteral("You can change the Screen Font at any time by selecting Options|Screen Font...");
    case 4:
        return QStringLiteral("All the HTML tags that stored in HTML Quendle! can be accessed quickly by clicking the "
                              "right mouse button on an open window.");
    case 5:
        return QStringLiteral("You can turn Word Wrap on and off by selecting Options|WordWrap.  This is useful for "
                              "editing large files.");
    case 6:
        return QStringLiteral("The Options menu allows you to change the look of the desktop.");
    case 7:
        return QStringLiteral(
            "The Color Code selection box (Insert|Color Code...) allows you to insert the color codes "
            "used with WWW browsers into your document.");
    case 8:
        return QStringLiteral(
            "Some HTML tags are only understood by certain browsers, so be sure to test your WWW pages "
            "with several different browsers before you post them.");
    case 9:
        return QStringLiteral("You can insert the current time and date into the current document at the cursor "
                              "position by selecting Insert|Time/Date.");
    case 10:
        return QStringLiteral("You can maximize your desktop area by using the features availiable in the Window "
                              "pull-down menu.");
    case 11:
        return QStringLiteral("Clean up your desktop quickly by using the features in the Window pull-down menu.");
    case 12:
        return QStringLiteral("You can view the help file contents at any time by selecting F1.");
    case 13:
        return QStringLiteral("Using keyboard shortcuts is quicker than using the mouse, the ones availiable with HTML "
                              "Quendle! are the standard Windows shortcuts plus a few more.");
    case 14:
        return QStringLiteral("E-mail me with any comments or suggestions.\r\n") + Email;
    case 15:
        return QStringLiteral(
            "You can have multiple documents open on the desktop at once.  This is useful for cutting "
            "and pasting from one document to another.");
    case 16:
        return QStringLiteral("You can import a text file into your HTML documents quickly and easily by selecting "
                              "Insert|Text file...");
    case 17:
        return QStringLiteral("Any menu item that is followed by three dots (...) will diplay a dialog box to simplify "
                              "the specified task.");
    case 18:
        return QStringLiteral("Using the tile options in the Window Menu maximize your desktop space and allow you to "
                              "view many documents at once.");
    case 19:
        // The literal ends in a space because the address follows it directly.
        return QStringLiteral("By adding your name to the HTML Quendle! mailing list, you will be notified of all "
                              "updates and changes.  Visit ")
               + Homepage + QLatin1Char('.');
    case 20:
        return QStringLiteral("HTML Quendle was written by ") + Author
               + QStringLiteral(", who learned the trade in the open-source community.");
    // Zero, negative numbers and numbers above the last case give a null string, for which
    // isEmpty() is true.
    default:
        return QString();
    }
}

// Each shift-and-xor step can be undone, so a nonzero state stays nonzero. A zero state would
// yield zero for good, so the starting value in the class must not be zero. The order of the steps
// and the shift widths fix the sequence: altering one changes which tips appear and when.
double Generator::next()
{
    // xorshift64*: small, uniform enough for picking tips, and fixed from the first draw.
    m_state ^= m_state >> 12;
    // Bits shifted out at the top are dropped, as unsigned arithmetic defines.
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    // The product wraps modulo 2^64 and goes only into the result. m_state keeps the unmultiplied
    // value for the next draw.
    const std::uint64_t r = m_state * 0x2545F4914F6CDD1DULL;
    // A double holds 53 bits exactly, so the top 53 are kept and divided by 2^53. The largest
    // result is just under 1, which keeps nextTipNumber() at 20 or below; a draw of 0.5 gives 20 *
    // 0.5 + 1 = 11.
    return double(r >> 11) / double(1ULL << 53);
}

} // namespace Tips
