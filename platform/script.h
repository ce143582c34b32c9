#pragma once
// The headless player's input: one line per change of the pointer,
// `MS X Y BUTTONS`, or `MS close`. MS is the lesson clock in whole ms, never
// decreasing; X and Y are the raw readings of the pointer (Y in units of
// 1/1.09); BUTTONS has bit 1 for button 0 and bit 2 for button 1. `#` starts
// a comment. Without `close` the window closes 1000 ms after the last line.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clock.h"
#include "runtime/pointer.h"

namespace platform {

struct ScriptStep {
  runtime::Micros at;
  runtime::PointerState pointer;
};

struct Script {
  std::vector<ScriptStep> steps;
  runtime::Micros closeAt = 1'000'000;
};

struct ParsedScript {
  Script script;
  std::string error;  // "NAME:LINE: what is wrong", empty when the script is good
};

ParsedScript parseScript(std::string_view text, std::string_view name);

}  // namespace platform
