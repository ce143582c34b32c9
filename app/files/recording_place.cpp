/*
 * Opens a new recording in the data folder under the first free name. The folder comes first, then
 * the closing of left sessions, which can take names there, and only then the search through the
 * counters.
 */
#include "app/files/recording_place.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/files/data_folder.h"
#include "app/files/left_sessions.h"
#include "messages/messages.h"
#include "recording/file_name.h"
#include "session/message_escape.h"

namespace app {
namespace {

constexpr int kMostSameSecond = 100;

// Anything at the name, a link that points nowhere too.
bool taken(const std::string& path) {
  struct stat there;
  return ::lstat(path.c_str(), &there) == 0;
}

}  // namespace

std::string recordingFolder(std::string& error) { return dataFolder("recordings", _("recordings"), error); }

std::unique_ptr<RecordingFile> createInRecordingFolder(std::time_t at, const recording::RecordingHeader& header,
                                                       std::string& error, std::vector<std::string>& closedLeft) {
  const std::string folder = recordingFolder(error);
  if (folder.empty()) return nullptr;
  closedLeft = closeLeftSessions(folder);
  for (int counter = 1; counter <= kMostSameSecond; ++counter) {
    const std::string path =
        (std::filesystem::path(folder) / recording::recordingFileName(at, header.pupil, counter)).string();
    // NAME.partial blocks a name too, since create() refuses either.
    if (taken(path) || taken(path + ".partial")) continue;
    // A failure with both names still free, such as a full disk, ends the search with create()'s
    // own error.
    std::unique_ptr<RecordingFile> file = RecordingFile::create(path, header, error);
    // Another session may have taken the name just now: the next one.
    if (file || !(taken(path) || taken(path + ".partial"))) return file;
  }
  // Replaces what create() may have set when it lost a race for a name.
  error = messages::filled(_("too many recordings started in the same second in {0}"),
                           {session::escapedForMessage(folder)});
  return nullptr;
}

}  // namespace app
