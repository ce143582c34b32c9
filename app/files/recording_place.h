#pragma once
// Where the window keeps every session unless told otherwise: the user's data
// folder, $XDG_DATA_HOME/equidistant/recordings/ (~/.local/share/… when it is
// not set), under a name that no other session takes (recording/file_name.h),
// with a counter where two start in the same second (two pupils on one shared
// account).
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/files/recording_file.h"

namespace app {

// The folder, made if needed (for the user alone); empty, with `error` set,
// when there is none.
std::string recordingFolder(std::string& error);

// Starts the session's recording in the folder, under the first name with
// nothing in the way (a file, a folder, a link even to nothing), after it has
// closed the sessions earlier runs left open there (app/files/left_sessions.h),
// with a message for each in `closedLeft`; nullptr, with `error`, if it cannot.
std::unique_ptr<RecordingFile> createInRecordingFolder(std::time_t at, const recording::RecordingHeader& header,
                                                       std::string& error, std::vector<std::string>& closedLeft);

}  // namespace app
