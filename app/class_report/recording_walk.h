#pragma once
// What the class report reads: the files named, and every recording under a
// folder named (recording_name.h), in order of their paths within each
// folder. A folder that cannot be read (in part, or at all) is found with
// its reason, and the walk goes on past it; links to folders are not
// followed, so that a link back up ends no walk.
#include <string>
#include <vector>

namespace app {

struct FoundRecording {
  std::string path;
  std::string error;  // why the folder at `path` could not be read; empty for a file to read
};

std::vector<FoundRecording> findRecordings(const std::vector<std::string>& paths);

}  // namespace app
