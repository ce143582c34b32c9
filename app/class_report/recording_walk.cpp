/*
 * Turns the paths given into a flat list of recordings to replay. A folder is walked to its full
 * depth and its finds sorted by path; anything else is passed on as given. Failures become entries
 * with a reason, so one bad folder does not stop the rest.
 */
#include "app/class_report/recording_walk.h"

#include <algorithm>
#include <filesystem>

#include "app/class_report/recording_name.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string cannotRead(const fs::path& folder, const std::error_code& error) {
  return messages::filled(_("cannot read the folder {0}: {1}"),
                          {session::escapedForMessage(folder.string()), error.message()});
}

// The recordings in `folder` and the folders under it, and those that could not be read.
void walk(const fs::path& folder, std::vector<FoundRecording>& found) {
  // A list of folders still to visit takes the place of recursion.
  std::vector<fs::path> folders{folder};
  while (!folders.empty()) {
    const fs::path at = folders.back();
    folders.pop_back();
    std::error_code error;
    // A failed open or step ends the loop; what was found before it stays, and the folder is added
    // below with its error.
    for (fs::directory_iterator it(at, error), end; !error && it != end; it.increment(error)) {
      std::error_code entry;
      // The link itself is examined, not its target, so a linked folder is not entered and links
      // cannot make the walk circle.
      const fs::file_type type = it->symlink_status(entry).type();
      if (entry) found.push_back({it->path().string(), cannotRead(it->path(), entry)});
      else if (type == fs::file_type::directory) folders.push_back(it->path());
      else if (isRecordingName(it->path().filename().string())) found.push_back({it->path().string(), {}});
    }
    if (error) found.push_back({at.string(), cannotRead(at, error)});
  }
}

}  // namespace

std::vector<FoundRecording> findRecordings(const std::vector<std::string>& paths) {
  std::vector<FoundRecording> found;
  for (const std::string& path : paths) {
    std::error_code error;
    // A missing path also lands here, with no reason yet, and any file name is accepted.
    if (!fs::is_directory(path, error)) {
      found.push_back({path, {}});
      continue;
    }
    // Only this folder's finds are sorted, as directory order is unspecified; the paths given keep
    // their order.
    const std::size_t first = found.size();
    walk(path, found);
    std::sort(found.begin() + std::ptrdiff_t(first), found.end(),
              [](const FoundRecording& a, const FoundRecording& b) { return a.path < b.path; });
  }
  return found;
}

}  // namespace app
