#include "app/files/recording_place.h"

#include <filesystem>

#include "app/files/data_folder.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestPupilInName = 40;
constexpr int kMostSameSecond = 100;

// The pupil as part of a file name: no folder separators, no control
// characters, no leading dot, not cut inside a UTF-8 character.
std::string nameSafe(const std::string& pupil) {
  std::string out;
  for (const char c : pupil) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ' ' || c == ':' ? '_' : c;
  }
  while (!out.empty() && out.front() == '.') out.erase(0, 1);
  if (out.size() > kLongestPupilInName) {
    std::size_t end = kLongestPupilInName;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xc0) == 0x80) --end;
    out.resize(end);
  }
  return out;
}

}  // namespace

std::string recordingFolder(std::string& error) { return dataFolder("recordings", _("recordings"), error); }

std::string recordingName(std::time_t at, const std::string& pupil, int counter) {
  std::tm local{};
  ::localtime_r(&at, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  std::string name = stamp;
  for (const std::string& part : {nameSafe(pupil), counter > 1 ? std::to_string(counter) : std::string()}) {
    if (part.empty()) continue;
    name += '-';
    name += part;
  }
  name += ".txt";
  return name;
}

std::unique_ptr<RecordingFile> createInRecordingFolder(std::time_t at, const session::RecordingHeader& header,
                                                       std::string& error) {
  const std::string folder = recordingFolder(error);
  if (folder.empty()) return nullptr;
  for (int counter = 1; counter <= kMostSameSecond; ++counter) {
    const std::string path = (fs::path(folder) / recordingName(at, header.pupil, counter)).string();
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
