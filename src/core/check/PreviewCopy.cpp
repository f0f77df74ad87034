#include "core/check/PreviewCopy.h"

#include <QRegularExpression>

namespace PreviewCopy {

QString withBase(const QString &text, const QString &folderUrl)
{
    static const QRegularExpression ownBase(QStringLiteral("<base[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    if (text.contains(ownBase))
        return text;
    QString escaped = folderUrl;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    const QString base = QStringLiteral("<base href=\"") + escaped + QStringLiteral("\">");
    // Right after <head ...> when there is one: a base must come before the links it serves.
    static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(text);
    if (m.hasMatch())
        return text.left(m.capturedEnd()) + base + text.mid(m.capturedEnd());
    // Never before a doctype: that would put the browser in quirks mode.
    static const QRegularExpression doctype(QStringLiteral("^\\s*<!doctype[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch d = doctype.match(text);
    const qsizetype at = d.hasMatch() ? d.capturedEnd() : 0;
    return text.left(at) + base + text.mid(at);
}

} // namespace PreviewCopy
