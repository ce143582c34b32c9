#include "platform/headless/checked_script.h"

#include "session/script.h"

namespace platform {

std::optional<CheckedScript> openCheckedScript(const std::string& path, std::string& error) {
  CheckedScript checked;
  checked.file = ScriptFile::open(path, error);
  if (!checked.file) return std::nullopt;
  checked.header = session::parseRecordingHeader(checked.file->peek(session::kHeaderBytes));
  if (!checked.file->rewindable()) return checked;
  session::ScriptReader check(*checked.file, path);
  while (check.readStep()) {
  }
  error = check.error();
  checked.closeAt = check.closeAt();
  if (error.empty() && !checked.file->rewind()) error = checked.file->error();
  if (!error.empty()) return std::nullopt;
  return checked;
}

}  // namespace platform
