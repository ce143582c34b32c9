#pragma once
// When a session started, as its recording's header says it.
#include <ctime>
#include <string>

namespace recording {

// `at` in local time, ISO 8601 to the second with the zone's offset:
// 2026-12-24T09:40:12+09:00.
std::string localTimeWithZone(std::time_t at);

}  // namespace recording
