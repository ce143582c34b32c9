#pragma once
// The name a session's recording file gets, in the window's data folder and
// in the page's download alike: equidistant-2026-12-24-094012-山田_花子.txt,
// from the start in local time to the second and the pupil, with a counter
// (…-2.txt) where another session of the same second took the name.
#include <ctime>
#include <string>
#include <string_view>

namespace recording {

// `counter` 1 adds none.
std::string recordingFileName(std::time_t startedAt, std::string_view pupil, int counter = 1);

}  // namespace recording
