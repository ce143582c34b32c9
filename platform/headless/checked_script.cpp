#include "platform/headless/checked_script.h"

#include "session/script.h"

namespace platform {

std::optional<CheckedScript> openCheckedScript(const std::string& path, std::string& error) {
  CheckedScript checked;
  checked.file = ScriptFile::open(path, error);
  if (!checked.file) return std::nullopt;
  std::string first(session::kHeaderBytes, '\0');
  std::size_t have = 0;
  for (long got; have < first.size() && (got = checked.file->read(first.data() + have, first.size() - have)) > 0;)
    have += std::size_t(got);
  first.resize(have);
  checked.header = session::parseRecordingHeader(first);
  if (!checked.file->rewind()) {
    error = checked.file->error();
    return std::nullopt;
  }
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
