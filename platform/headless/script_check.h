#pragma once
// A script checked whole before it plays: a bad line stops everything before
// the lesson starts, and what the whole script tells (when it closes, a
// recording's header) is known before its first line plays.
#include <optional>
#include <string>

#include "platform/headless/rewindable_source.h"
#include "runtime/clock.h"
#include "session/recording_header.h"

namespace platform {

struct ScriptCheck {
  runtime::Micros closeAt = 0;                     // when it closes the run
  std::optional<session::RecordingHeader> header;  // a recording's
};

// Reads `source` to its end, checking every line, and rewinds it for its
// player. Nothing, and `error` set ("NAME:LINE: what is wrong"), if it cannot
// be read or is not good.
std::optional<ScriptCheck> checkWholeScript(RewindableSource& source, const std::string& name, std::string& error);

}  // namespace platform
