#pragma once

#include <QSize>
#include <QString>

// What a picture file is, read from its header without decoding the picture
// (an SVG gives its intrinsic size), and a small copy of it for a tooltip.
namespace ImageFiles {

struct Facts {
    bool ok = false;
    QSize size;
    qint64 bytes = 0;
    QString error; // why it could not be read
};

Facts read(const QString &path);

// A tooltip: the picture at most box × box pixels (its aspect kept, never
// enlarged), its size in pixels and its file's size; for a missing file, "No such file: …".
QString tooltip(const QString &path, int box = 200);

} // namespace ImageFiles
