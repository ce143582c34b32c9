#pragma once
// The page's sessions as a sink (recording/session_sink.h): what comes in is
// handed to web/session.js at its offset, which keeps it in the browser's
// store (web/session_store.js) under the session's id and the offset. The
// page records one session at a time, each run of the lesson a new one: the
// sink counts what the one being recorded holds, so that the page keeps its
// bytes in order, whatever is appended twice; an earlier session is closed,
// and the page takes nothing more of it.
#include <cstdint>
#include <string>

#include "recording/session_sink.h"

namespace platform {

class PageSessionStore final : public recording::SessionSink {
 protected:
  std::uint64_t held(std::string_view sessionId) const override;
  bool add(std::string_view sessionId, std::string_view bytes) override;

 private:
  std::string recording_;  // the id of the session being recorded
  std::uint64_t held_ = 0;
};

}  // namespace platform
