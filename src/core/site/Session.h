#pragma once

#include <QRect>
#include <QString>
#include <QVector>

// The documents open at a clean exit, to be opened again at the next start:
// their files in window order, where each one's caret and view were, how its
// window stood, and which was active.
namespace Session {

enum class WindowState { Normal, Maximized, Minimized };

struct Document {
    QString path;
    int caret = 0;     // character offset
    int firstLine = 0; // the first line on screen, from 0
    WindowState state = WindowState::Normal;
    QRect geometry; // of a normal window inside the frame
};

struct List {
    QVector<Document> documents;
    int active = -1; // index into documents, -1 for none
};

// In the user's state folder.
QString defaultPath();
bool write(const QString &path, const List &list, QString *error = nullptr);
// Nothing when there is no list or it cannot be read; entries without a
// path are dropped and an active index that points nowhere becomes -1.
List read(const QString &path);

} // namespace Session
