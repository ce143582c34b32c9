/*
 * Reads the source twice, first for the header and then through a ScriptReader for every line,
 * with a rewind after each.
 */
#include "recording/whole_check.h"

#include <memory>

namespace recording {

std::optional<CheckedRecording> checkWholeRecording(RewindableSource& source, const std::string& name,
                                                    std::string& error) {
  std::string first(kHeaderBytes, '\0');
  std::size_t have = 0;
  // A read may return fewer bytes than asked, so this repeats until the buffer is full or nothing
  // more comes.
  for (long got; have < first.size() && (got = source.read(first.data() + have, first.size() - have)) > 0;)
    have += std::size_t(got);
  first.resize(have);
  CheckedRecording checked;
  checked.header = parseRecordingHeader(first);
  if (!source.rewind()) {
    error = source.error();
    return std::nullopt;
  }
  // On the heap: the reader's buffer is large for the page's stack.
  const auto check = std::make_unique<session::ScriptReader>(source, name);
  while (check->readStep()) {
  }
  error = check->error();
  checked.closeAt = check->closeAt();
  // A failed last rewind also rejects the recording, since its player could not start over.
  if (error.empty() && !source.rewind()) error = source.error();
  if (!error.empty()) return std::nullopt;
  return checked;
}

}  // namespace recording
