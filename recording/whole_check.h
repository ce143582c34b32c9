#pragma once
// A recording (or any script) checked whole before it plays, wherever its
// bytes come from: a bad line stops everything before the lesson starts, and
// what the whole of it tells (when it closes, its header) is known before its
// first line plays. The window, the headless player, the page and the class
// report all check this way.
#include <optional>
#include <string>

#include "recording/header.h"
#include "recording/rewindable_source.h"
#include "runtime/clock.h"

namespace recording {

struct CheckedRecording {
  runtime::Micros closeAt = 0;          // when it closes the run
  std::optional<RecordingHeader> header;  // a recording's; nothing for a plain script
};

// Reads `source` to its end, checking every line, and rewinds it for its
// player. Nothing, and `error` set ("NAME:LINE: what is wrong", or what the
// source could not read), if it is not good.
std::optional<CheckedRecording> checkWholeRecording(RewindableSource& source, const std::string& name,
                                                    std::string& error);

}  // namespace recording
