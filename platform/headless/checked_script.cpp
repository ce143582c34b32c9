#include "platform/headless/checked_script.h"

#include "recording/whole_check.h"

namespace platform {

std::optional<CheckedScript> openCheckedScript(const std::string& path, std::string& error) {
  CheckedScript checked;
  checked.file = ScriptFile::open(path, error);
  if (!checked.file) return std::nullopt;
  if (!checked.file->rewindable()) {
    // A pipe is played as it comes: its header is in its first bytes.
    checked.header = recording::parseRecordingHeader(checked.file->peek(recording::kHeaderBytes));
    return checked;
  }
  std::optional<recording::CheckedRecording> check = recording::checkWholeRecording(*checked.file, path, error);
  if (!check) return std::nullopt;
  checked.closeAt = check->closeAt;
  checked.header = std::move(check->header);
  return checked;
}

}  // namespace platform
