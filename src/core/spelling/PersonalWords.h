#pragma once

#include <QString>
#include <QStringList>

// The user's own word list: a UTF-8 file, one word a line, shared by every
// language.  Lines that are empty or only space are not words.
namespace PersonalWords {

// The list's file in the user's data folder.
QString defaultPath();
// The words in the file; none when it does not exist or cannot be read.
QStringList read(const QString &path);
// Adds the word unless the list has it, keeping the file's other lines as
// they were; the file is replaced atomically.  False with a reason when it
// cannot be written or the word is none.
bool add(const QString &path, const QString &word, QString *error = nullptr);

} // namespace PersonalWords
