#pragma once
// Sessions an earlier run left open in the recordings folder: NAME.partial
// whose lock no run holds (app/files/recording_file.h), because its run was
// killed or its machine went down. Each is closed as that run would have
// closed it on a signal: back to its last whole line, and named NAME. A
// session whose run still holds its lock is never touched, nor a link, nor a
// file with no whole line yet.
#include <string>
#include <vector>

namespace app {

// What became of each one closed, or that could not be named, one message each.
std::vector<std::string> closeLeftSessions(const std::string& folder);

}  // namespace app
