#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class DocumentWindow;

// What a reference at the caret leads to: Open Linked File opens it (a page
// in the editor at its fragment, a picture in the desktop's viewer, a remote
// address in the browser), Update Image Size writes an <img>'s width and
// height from its file.
class LinkedFiles
{
public:
    struct Hooks {
        std::function<DocumentWindow *(const QString &path)> openFile;
        std::function<bool(const QUrl &url)> launch;
        std::function<void(const QString &text)> status;
    };
    explicit LinkedFiles(const Hooks &hooks) : m_hooks(hooks) {}

    void openLinked(DocumentWindow *doc);
    void updateImageSize(DocumentWindow *doc);

private:
    Hooks m_hooks;
};
