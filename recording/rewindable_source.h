#pragma once
// A script's bytes that can be read again from the first byte: a script is
// read twice, once to check every line before anything runs and once to play
// it, so that no reading holds it whole.
#include "session/script.h"

namespace recording {

class RewindableSource : public session::ScriptSource {
 public:
  // Starts over from the first byte; false (and error() set) if it cannot.
  virtual bool rewind() = 0;
};

}  // namespace recording
