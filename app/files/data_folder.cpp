#include "app/files/data_folder.h"

#include <cstdlib>
#include <filesystem>

#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {

namespace fs = std::filesystem;

std::string dataFolder(const std::string& kind, const std::string& shownKind, std::string& error) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path base;
  if (dataHome && *dataHome == '/') base = dataHome;
  else if (home && *home) base = fs::path(home) / ".local" / "share";
  else {
    error = messages::filled(_("no folder for {0}: neither XDG_DATA_HOME nor HOME is set"), {shownKind});
    return {};
  }
  const fs::path folder = base / "equidistant" / kind;
  std::error_code made;
  fs::create_directories(folder, made);
  if (made) {
    error = messages::filled(_("cannot make the folder for {0} {1} ({2})"),
                             {shownKind, session::escapedForMessage(folder.string()), made.message()});
    return {};
  }
  // Pupils' work: for the user alone, as the data folder should be.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, made);
  return folder.string();
}

}  // namespace app
