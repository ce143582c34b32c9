#pragma once
// When a session started, in local time, as its recording's header and its
// file's name say it.
#include <ctime>
#include <string>

namespace recording {

// ISO 8601 to the second with the zone's offset: 2026-12-24T09:40:12+09:00.
std::string localTimeWithZone(std::time_t at);
// For a file name, to the second: 2026-12-24-094012.
std::string localTimeInName(std::time_t at);

}  // namespace recording
