#pragma once
// How a pupil's search went, in a word for the teacher: found the centre (a
// press beeped), nearly there, or in need of help. The class report and the
// live class's view say it by the same rule.
#include "app/class_report/report_row.h"

namespace app {

enum class SearchVerdict { kFound, kNear, kHelp };

SearchVerdict searchVerdict(const ReportRow& row);

// The verdict as the report says it: 見つけた, あと少し or 手助けを.
const char* verdictWord(SearchVerdict verdict);

}  // namespace app
