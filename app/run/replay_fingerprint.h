#pragma once
// The fingerprint of all that exact replay depends on, which a recording's
// header carries (recording/header.h).
#include <string>

namespace app {

std::string replayFingerprint();

}  // namespace app
