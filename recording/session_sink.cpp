#include "recording/session_sink.h"

namespace recording {

SessionSink::Appended SessionSink::append(std::string_view sessionId, std::uint64_t offset, std::string_view bytes) {
  const std::uint64_t have = held(sessionId);
  if (offset > have) return Appended::kGap;
  const std::uint64_t had = have - offset;
  if (had >= bytes.size()) return Appended::kHadThem;
  return add(sessionId, bytes.substr(had)) ? Appended::kAppended : Appended::kFailed;
}

}  // namespace recording
