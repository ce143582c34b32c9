#pragma once
// A script file checked whole before it plays (recording/whole_check.h). The
// file is then read again from its start by its player, who reads it as it
// plays, so a long one costs no memory. A pipe cannot be read twice: it is played as it
// comes, and its player finds a bad line when it gets there.
#include <memory>
#include <optional>
#include <string>

#include "platform/headless/script_file.h"
#include "recording/header.h"

namespace platform {

struct CheckedScript {
  std::unique_ptr<ScriptFile> file;  // at its first byte
  // When it closes the run; not known ahead for a pipe.
  std::optional<runtime::Micros> closeAt;
  std::optional<recording::RecordingHeader> header;  // a recording's
};

// Nothing, and `error` set ("FILE:LINE: what is wrong"), if the script
// cannot be read or is not good.
std::optional<CheckedScript> openCheckedScript(const std::string& path, std::string& error);

}  // namespace platform
