#pragma once
// The page's sessions as a sink (recording/session_sink.h): what comes in is
// handed to web/session.js at its offset, which keeps it in the browser's
// store (web/session_store.js) under the session's id and the offset. The
// sink counts what each session holds, so that what the page keeps is the
// recording's bytes in order, whatever is appended twice.
#include <cstdint>
#include <map>
#include <string>

#include "recording/session_sink.h"

namespace platform {

class PageSessionStore final : public recording::SessionSink {
 protected:
  std::uint64_t held(std::string_view sessionId) const override;
  bool add(std::string_view sessionId, std::string_view bytes) override;

 private:
  std::map<std::string, std::uint64_t, std::less<>> held_;
};

}  // namespace platform
