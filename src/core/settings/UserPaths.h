#pragma once

#include <QString>

// Where this user's files of the editor live, by the XDG rules.  Without
// HOME the user database's home directory stands in; never the root folder.
namespace UserPaths {

QString home();
// $XDG_CONFIG_HOME/html-quendle, else ~/.config/html-quendle.
QString configFolder();
// $XDG_DATA_HOME/html-quendle, else ~/.local/share/html-quendle: what the
// user made and keeps, such as the personal word list.
QString dataFolder();
// $XDG_STATE_HOME/html-quendle, else ~/.local/state/html-quendle.
QString stateFolder();
// Copies of old file contents kept while a file is rewritten in place, and
// the journals of unsaved documents.
QString recoveryFolder();
// $XDG_CACHE_HOME/html-quendle/preview, else ~/.cache/html-quendle/preview:
// copies of pages handed to the browser.
QString previewFolder();

} // namespace UserPaths
