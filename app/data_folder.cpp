/*
 * Finds the user's folder for one kind of data from the environment, makes it with any parents it
 * lacks, and returns its path, or an empty string with the reason in `error`.
 */
#include "app/data_folder.h"

#include <cstdlib>
#include <filesystem>

#include "session/message_escape.h"

namespace app {

namespace fs = std::filesystem;

std::string dataFolder(const std::string& kind, std::string& error) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path base;
  // Only an absolute XDG_DATA_HOME counts; a relative or empty one is passed over for HOME, as the
  // XDG base directory rules ask.
  if (dataHome && *dataHome == '/') base = dataHome;
  else if (home && *home) base = fs::path(home) / ".local" / "share";
  else {
    error = "no folder for " + kind + ": neither XDG_DATA_HOME nor HOME is set";
    return {};
  }
  const fs::path folder = base / "equidistant" / kind;
  std::error_code made;
  fs::create_directories(folder, made);
  if (made) {
    error = "cannot make the folder for " + kind + " " + session::escapedForMessage(folder.string()) + " (" +
            made.message() + ")";
    return {};
  }
  // Pupils' work: for the user alone, as the data folder should be.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, made);
  return folder.string();
}

}  // namespace app
