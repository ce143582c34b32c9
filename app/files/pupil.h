#pragma once
// Who a recording is of, and when it started, for its header.
#include <ctime>
#include <string>

namespace app {

// The account's full name (the first field of its GECOS entry), else its
// login name; empty if neither is known.
std::string accountPupilName();

// `at` in local time, ISO 8601 to the second with the zone's offset:
// 2026-12-24T09:40:12+09:00.
std::string localTimeWithZone(std::time_t at);

}  // namespace app
