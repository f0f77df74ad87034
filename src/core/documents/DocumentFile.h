#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Reading and writing document files so that an unchanged document saves
// back byte for byte: the encoding and the line-break convention found at
// load are remembered and restored at save.  Inside the editor a line break
// is one LF.
namespace DocumentFile {

enum class LineBreak { Lf, CrLf, Cr };

struct Format {
    QByteArray encoding = QByteArrayLiteral("UTF-8"); // a converter's name, see TextEncoding
    bool bom = false;                                 // a byte order mark starts the file
    LineBreak lineBreak = LineBreak::Lf;
    bool operator==(const Format &o) const
    {
        return encoding == o.encoding && bom == o.bom && lineBreak == o.lineBreak;
    }
};
// "CR LF", "LF" or "CR".
QString lineBreakName(LineBreak lineBreak);

struct Decoded {
    QString text; // LF line breaks
    Format format;
    // NUL bytes near the start and no valid text: most likely not a page.
    bool binary = false;
};

// A file with mixed breaks takes the convention of its first line break.
// The encoding is found as TextEncoding::detect finds it, or is the one given.
Decoded decode(const QByteArray &bytes, const QByteArray &encoding = QByteArray());

struct Encoded {
    QByteArray bytes;
    // The first character the encoding cannot hold, as an offset in the
    // text given, or -1; no bytes are given then: nothing lossy is written.
    qsizetype firstUnfit = -1;
};
Encoded encode(const QString &text, const Format &format);

// A file this large is only opened after the user agrees.
constexpr qint64 LargeFileBytes = qint64(64) * 1024 * 1024;

struct FileCheck {
    bool ok = false; // a regular file that exists
    qint64 size = 0;
    QString error; // why it cannot be opened, in words for a message box
};
// What stands at path, found without opening it: opening a pipe or a device
// could block or never end.
FileCheck inspect(const QString &path);

// What the disk says of a file, to tell whether another program changed it.
struct DiskStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const DiskStamp &o) const
    {
        return exists == o.exists && size == o.size && modifiedNs == o.modifiedNs;
    }
    bool operator!=(const DiskStamp &o) const { return !(*this == o); }
};
DiskStamp stampOf(const QString &path);

struct ReadResult {
    bool ok = false;
    Decoded content;
    QByteArray bytes; // exactly as read, so an unchanged document can write them back
    QString error;    // why it failed, in words for a message box
};
// Reads a regular file whole; anything else, or a file memory cannot hold,
// is refused with a reason.
ReadResult read(const QString &path);

// A seam for tests: called with the target once the bytes are in the
// temporary file and before that replaces the target; false fails the save.
using BeforeCommit = std::function<bool(const QString &target)>;

struct WriteResult {
    bool ok = false;
    QString error;
};
// Writes atomically: a temporary file in the target's directory renamed over
// the target, keeping its owner, group and mode bits and writing through a
// symbolic link to the file it points at.  On failure the old file is
// untouched.  A file with several hard links, or one in a folder where no
// temporary file can be made, is written in place instead, after a copy of
// its old content is safely on disk in backupFolder (removed again once the
// new content is written).
WriteResult write(const QString &path, const QByteArray &bytes, const BeforeCommit &hook = {},
                  const QString &backupFolder = QString());

} // namespace DocumentFile
