#include "core/documents/LineCuts.h"

namespace LineCuts {

bool hasLongLine(QStringView text)
{
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        if (end - from > LongLine)
            return true;
        from = end + 1;
    }
    return false;
}

QVector<int> cuts(QStringView line, int target, int longest)
{
    QVector<int> out;
    const int n = int(line.size());
    // A piece of one character could not keep a surrogate pair whole, and the
    // cut would never move on.
    longest = qMax(2, longest);
    if (n <= longest)
        return out;
    target = qBound(2, target, longest);
    int from = 0;
    while (n - from > longest) {
        int cut = from + target;
        // Prefer the end of a tag, then a space, in the last quarter before the target.
        const int earliest = from + target - target / 4;
        int best = -1;
        for (int i = cut; i > earliest && best < 0; --i)
            if (line[i - 1] == QLatin1Char('>'))
                best = i;
        for (int i = cut; i > earliest && best < 0; --i)
            if (line[i - 1] == QLatin1Char(' '))
                best = i;
        if (best > 0)
            cut = best;
        // Never split a character in two.
        if (line[cut - 1].isHighSurrogate() && line[cut].isLowSurrogate())
            --cut;
        if (line[cut - 1] == QLatin1Char('\r') && line[cut] == QLatin1Char('\n'))
            --cut;
        out.append(cut);
        from = cut;
    }
    return out;
}

} // namespace LineCuts
