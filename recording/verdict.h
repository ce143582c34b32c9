#pragma once
// Whether a recording replays on this program as it played when it was
// recorded: the same fingerprint (recording/header.h) means the same rules.
// One verdict and one message for the window, the headless player, the page
// and the class report.
#include <optional>
#include <string>
#include <string_view>

#include "recording/header.h"

namespace recording {

enum class Replays {
  kAlike,      // made under this program's rules
  kMayDiffer,  // made under other rules
  kUnknown,    // a script with no fingerprint: written by hand, or by a tool
};

Replays replaysHere(const std::optional<RecordingHeader>& header, std::string_view fingerprint);

// For kMayDiffer: "NAME: recorded by equidistant 0.9.0 (fingerprint …), which
// may replay differently on this …", `shownName` escaped already.
std::string mayDifferMessage(std::string_view shownName, const RecordingHeader& header, std::string_view fingerprint);

}  // namespace recording
