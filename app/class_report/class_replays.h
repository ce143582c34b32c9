#pragma once
// The class's recordings replayed on every core, each pupil's thumbnail a
// task of its own. The replays go first, largest file first, and a worker
// takes a thumbnail only when no replay is left or when enough of them wait,
// so the replays end sooner and the thumbnails fill the cores that the last
// replays leave idle; the waiting thumbnails are bounded, so memory grows by
// a row a pupil whatever the size of the class. Each pupil's probe points go
// into the class picture as its replay ends; once the last has, the picture
// is complete and `pictureDone` runs at once, on that worker, beside the
// thumbnails still under way.
#include <functional>
#include <vector>

#include "app/class_report/class_picture.h"
#include "app/class_report/recording_walk.h"
#include "app/class_report/report_row.h"

namespace app {

// The rows in the order of `files`, thumbnails in.
std::vector<ReportRow> replayClass(const std::vector<FoundRecording>& files, ClassPicture& picture,
                                   const std::function<void()>& pictureDone);

}  // namespace app
