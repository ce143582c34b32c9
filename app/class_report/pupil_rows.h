#pragma once
// A row a pupil: the sessions of one pupil (the same name) merged in time
// order, as a pupil who pressed 終了 and started again, or whose PC was
// restarted, left more than one.
#include <vector>

#include "app/class_report/report_row.h"

namespace app {

// `sessions`: a row each (rowOf), in the report's order. The pupils come in
// the order of their names (name_order.h); a recording that could not be
// read stays a row of its own, after them, in the order of `sessions`. A pupil found the centre if a session did; the
// counts and times are summed, the items follow one another, the closest is
// the least, and the last screen is the last session's.
std::vector<ReportRow> pupilRows(const std::vector<ReportRow>& sessions);

}  // namespace app
