#include "app/class_report/search_verdict.h"

#include "lesson/lesson_events.h"

namespace app {
namespace {

// A pupil whose probe points never beeped came almost there when one fell
// in the patch around the centre where the distance test beeps, made this
// many times as large: 15 to 44 units from the centre, as the patch's sides
// lie 4 to 11 units from it.
constexpr double kNearlyThereTimes = 4;

}  // namespace

SearchVerdict searchVerdict(const ReportRow& row) {
  if (row.beepingPresses > 0) return SearchVerdict::kFound;
  if (row.leastSpread && *row.leastSpread < kNearlyThereTimes * lesson::kBeepBelow) return SearchVerdict::kNear;
  return SearchVerdict::kHelp;
}

const char* verdictWord(SearchVerdict verdict) {
  switch (verdict) {
    case SearchVerdict::kFound: return "見つけた";
    case SearchVerdict::kNear: return "あと少し";
    case SearchVerdict::kHelp: break;
  }
  return "手助けを";
}

}  // namespace app
