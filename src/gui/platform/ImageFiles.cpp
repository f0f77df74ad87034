#include "gui/platform/ImageFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>

namespace ImageFiles {

namespace {

// A reader on the file and what its header says; the reader then decodes the picture if asked.
Facts readWith(QImageReader &reader, const QString &path)
{
    Facts f;
    const QFileInfo info(path);
    if (!info.isFile()) {
        f.error = QStringLiteral("No such file: ") + path;
        return f;
    }
    f.bytes = info.size();
    reader.setFileName(path);
    // The header decides, not the name's ending: a .png that is a JPEG is still read.
    reader.setDecideFormatFromContent(true);
    f.size = reader.size();
    if (!f.size.isValid()) {
        f.error = reader.canRead() ? QStringLiteral("Its size cannot be read: ") + path
                                   : QStringLiteral("Not a picture this editor can read: ") + path;
        return f;
    }
    f.ok = true;
    return f;
}

} // namespace

Facts read(const QString &path)
{
    QImageReader reader;
    return readWith(reader, path);
}

QString tooltip(const QString &path, int box)
{
    QImageReader reader;
    const Facts f = readWith(reader, path);
    if (!f.ok)
        return f.error.toHtmlEscaped();
    const QSize shown =
        f.size.width() > box || f.size.height() > box ? f.size.scaled(box, box, Qt::KeepAspectRatio) : f.size;
    // Decoded at the small size: a JPEG's decoder scales while it reads, so a large photo stays quick.
    reader.setScaledSize(shown);
    const QImage picture = reader.read();
    QString html;
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        html = QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\"><br>")
                   .arg(QString::fromLatin1(png.toBase64()))
                   .arg(shown.width())
                   .arg(shown.height());
    }
    return html
           + QStringLiteral("%1 × %2 pixels, %3")
                 .arg(f.size.width())
                 .arg(f.size.height())
                 .arg(QLocale().formattedDataSize(f.bytes, 1, QLocale::DataSizeTraditionalFormat));
}

} // namespace ImageFiles
