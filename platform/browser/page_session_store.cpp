#include "platform/browser/page_session_store.h"

#include "platform/browser/page_imports.h"

namespace platform {

std::uint64_t PageSessionStore::held(std::string_view sessionId) const {
  const auto found = held_.find(sessionId);
  return found == held_.end() ? 0 : found->second;
}

// The page takes them at once, and keeps them a moment later; a store that
// fails is tried again with all it lacks (web/session.js).
bool PageSessionStore::add(std::string_view sessionId, std::string_view bytes) {
  std::uint64_t& held = held_.try_emplace(std::string(sessionId)).first->second;
  pageAppendSession(std::string(sessionId).c_str(), static_cast<double>(held), std::string(bytes).c_str());
  held += bytes.size();
  return true;
}

}  // namespace platform
