#pragma once
// A script file checked whole before it plays (script_check.h). The file is
// then read again from its start by its player, who reads it as it plays, so
// a long one costs no memory.
#include <memory>
#include <optional>
#include <string>

#include "platform/headless/script_file.h"
#include "session/recording_header.h"

namespace platform {

struct CheckedScript {
  std::unique_ptr<ScriptFile> file;  // at its first byte
  runtime::Micros closeAt = 0;       // when it closes the run
  std::optional<session::RecordingHeader> header;  // a recording's
};

// Nothing, and `error` set ("FILE:LINE: what is wrong"), if the script
// cannot be read or is not good.
std::optional<CheckedScript> openCheckedScript(const std::string& path, std::string& error);

}  // namespace platform
