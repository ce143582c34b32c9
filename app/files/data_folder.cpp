#include "app/files/data_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {

namespace fs = std::filesystem;

std::string dataFolderPath(const std::string& kind, const std::string& shownKind, std::string& error) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path base;
  if (dataHome && *dataHome == '/') base = dataHome;
  else if (home && *home) base = fs::path(home) / ".local" / "share";
  else {
    error = messages::filled(_("no folder for {0}: neither XDG_DATA_HOME nor HOME is set"), {shownKind});
    return {};
  }
  return (base / "equidistant" / kind).string();
}

std::string dataFolder(const std::string& kind, const std::string& shownKind, std::string& error) {
  const std::string path = dataFolderPath(kind, shownKind, error);
  if (path.empty()) return {};
  const fs::path folder = path;
  // Pupils' work: a folder made here is for the user alone, whatever the
  // umask. One that is there already (a class's shared folder, linked in)
  // keeps the mode it has.
  std::error_code made;
  fs::create_directories(folder.parent_path(), made);
  int why = 0;
  if (!made && ::mkdir(folder.c_str(), 0700) == 0) ::chmod(folder.c_str(), 0700);
  else if (!made && errno != EEXIST) why = errno;
  else if (!made && !fs::is_directory(folder, made)) why = ENOTDIR;
  if (made || why) {
    error = messages::filled(_("cannot make the folder for {0} {1} ({2})"),
                             {shownKind, session::escapedForMessage(folder.string()),
                              made ? made.message() : std::strerror(why)});
    return {};
  }
  return folder.string();
}

}  // namespace app
