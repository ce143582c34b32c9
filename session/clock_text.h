#pragma once
// A lesson clock as a person reads it: the replay's status line and controls,
// and the length of a kept session in the page's list.
#include <string>

#include "runtime/clock.h"

namespace session {

// The lesson clock in m:ss, the seconds cut: "0:05", "12:30".
std::string minutes(runtime::Micros at);

}  // namespace session
