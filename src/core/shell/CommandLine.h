#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// What the editor was started with: files with the line and column to put
// the caret on, standard input, and whether to start beside a running editor.
namespace CommandLine {

struct File {
    QString path;       // absolute; empty for standard input
    int line = 0;       // from 1; 0 for none
    int column = 0;     // from 1; 0 for none
    bool input = false; // "-": standard input
};

struct Parsed {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString error; // for Error, in words
    QVector<File> files;
    bool newInstance = false;
};

// arguments as main() gets them, the program first.  A name that is no
// file but ends in ":LINE" or ":LINE:COLUMN" is taken as that place in the
// file before it; --line and --column hold for the next file.
Parsed parse(const QStringList &arguments, const QString &currentFolder,
             const std::function<bool(const QString &)> &exists = {});

// The names of the files among them (standard input left out).
QStringList pathsOf(const QVector<File> &files);

// The usage with every option, for --help, errors and the manual page.
QString helpText();
// "HTML Quendle! 0.5 Beta" and the like, for --version.
QString versionText();

} // namespace CommandLine
