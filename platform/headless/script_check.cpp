/*
 * Reads the source once for its header and once more through ScriptReader for its lines, then
 * leaves it rewound for the player.
 */
#include "platform/headless/script_check.h"

namespace platform {

std::optional<ScriptCheck> checkWholeScript(RewindableSource& source, const std::string& name, std::string& error) {
  std::string first(session::kHeaderBytes, '\0');
  std::size_t have = 0;
  // One read() may give fewer bytes than asked, so it is repeated until the buffer is full or
  // nothing more comes.
  for (long got; have < first.size() && (got = source.read(first.data() + have, first.size() - have)) > 0;)
    have += std::size_t(got);
  first.resize(have);
  ScriptCheck checked;
  checked.header = session::parseRecordingHeader(first);
  if (!source.rewind()) {
    error = source.error();
    return std::nullopt;
  }
  session::ScriptReader check(source, name);
  while (check.readStep()) {
  }
  error = check.error();
  checked.closeAt = check.closeAt();
  if (error.empty() && !source.rewind()) error = source.error();
  if (!error.empty()) return std::nullopt;
  return checked;
}

}  // namespace platform
