/*
 * Splits arriving bytes into those already held and the new tail, which alone reaches add.
 */
#include "recording/session_sink.h"

#include <algorithm>

namespace recording {

SessionSink::Appended SessionSink::append(std::string_view sessionId, std::uint64_t offset, std::string_view bytes) {
  const std::uint64_t have = held(sessionId);
  if (offset > have) return Appended::kGap;
  // With 100 bytes held, 30 bytes at offset 90 give 10 to compare and 20 to add.
  const std::size_t had = std::size_t(std::min<std::uint64_t>(have - offset, bytes.size()));
  if (had > 0 && !holdsAlike(sessionId, offset, bytes.substr(0, had))) return Appended::kDiffers;
  if (had == bytes.size()) return Appended::kHadThem;
  return add(sessionId, bytes.substr(had)) ? Appended::kAppended : Appended::kFailed;
}

}  // namespace recording
