#include "platform/browser/page_session_store.h"

#include "platform/browser/page_imports.h"

namespace platform {

std::uint64_t PageSessionStore::held(std::string_view sessionId) const {
  return sessionId == recording_ ? held_ : 0;
}

// The page takes them at once, and keeps them a moment later; a store that
// fails is tried again with all it lacks (web/session.js).
bool PageSessionStore::add(std::string_view sessionId, std::string_view bytes) {
  if (sessionId != recording_) {
    recording_ = sessionId;
    held_ = 0;
  }
  pageAppendSession(recording_.data(), static_cast<int>(recording_.size()), static_cast<double>(held_), bytes.data(),
                    static_cast<int>(bytes.size()));
  held_ += bytes.size();
  return true;
}

}  // namespace platform
