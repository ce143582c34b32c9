#include "app/files/recording_place.h"

#include <filesystem>

#include "app/files/data_folder.h"
#include "messages/messages.h"
#include "recording/file_name.h"
#include "session/message_escape.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int kMostSameSecond = 100;

}  // namespace

std::string recordingFolder(std::string& error) { return dataFolder("recordings", _("recordings"), error); }

std::unique_ptr<RecordingFile> createInRecordingFolder(std::time_t at, const recording::RecordingHeader& header,
                                                       std::string& error) {
  const std::string folder = recordingFolder(error);
  if (folder.empty()) return nullptr;
  for (int counter = 1; counter <= kMostSameSecond; ++counter) {
    const std::string path = (fs::path(folder) / recording::recordingFileName(at, header.pupil, counter)).string();
    std::error_code taken;
    if (fs::exists(path, taken) || fs::exists(path + ".partial", taken)) continue;
    std::unique_ptr<RecordingFile> file = RecordingFile::create(path, header, error);
    if (file || !fs::exists(path + ".partial", taken)) return file;
  }
  error = messages::filled(_("too many recordings started in the same second in {0}"),
                           {session::escapedForMessage(folder)});
  return nullptr;
}

}  // namespace app
