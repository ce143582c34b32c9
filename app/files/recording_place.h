#pragma once
// Where the window keeps every session unless told otherwise: the user's data
// folder, $XDG_DATA_HOME/equidistant/recordings/ (~/.local/share/… when it is
// not set), under a name that no other session takes (recording/file_name.h),
// with a counter where two start in the same second (two pupils on one shared
// account).
#include <ctime>
#include <memory>
#include <string>

#include "app/files/recording_file.h"

namespace app {

// The folder, made if needed (for the user alone); empty, with `error` set,
// when there is none.
std::string recordingFolder(std::string& error);

// Starts the session's recording in the folder; nullptr, with `error`, if it
// cannot.
std::unique_ptr<RecordingFile> createInRecordingFolder(std::time_t at, const recording::RecordingHeader& header,
                                                       std::string& error);

}  // namespace app
