#pragma once
// The user's data folder for what the window keeps: $XDG_DATA_HOME/equidistant/
// (~/.local/share/equidistant/ when it is not set), one folder in it for each
// kind of thing (recordings, pictures).
#include <string>

namespace app {

// The folder `kind` in it, made if needed (for the user alone); empty, with
// `error` set, when there is none. `shownKind`: the kind in the user's words.
std::string dataFolder(const std::string& kind, const std::string& shownKind, std::string& error);
// Where that folder is, whether or not it is there; made by nothing.
std::string dataFolderPath(const std::string& kind, const std::string& shownKind, std::string& error);

}  // namespace app
