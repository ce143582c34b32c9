#include "app/class_report/pupil_rows.h"

#include <algorithm>
#include <map>
#include <string>

#include "app/class_report/name_order.h"

namespace app {
namespace {

void keepLeast(std::optional<double>& least, const std::optional<double>& value) {
  if (value && (!least || *value < *least)) least = value;
}

// `later` after `row`, which holds the sessions before it.
void addSession(ReportRow& row, const ReportRow& later) {
  row.files.insert(row.files.end(), later.files.begin(), later.files.end());
  if (row.versionOk && !later.versionOk) row.recordedVersion = later.recordedVersion;
  row.versionOk = row.versionOk && later.versionOk;
  row.unfinished = row.unfinished || later.unfinished;
  if (!row.firstBeepS && later.firstBeepS) row.firstBeepS = row.durationS + *later.firstBeepS;
  row.durationS += later.durationS;
  row.presses += later.presses;
  row.erases += later.erases;
  row.beepingPresses += later.beepingPresses;
  row.items.insert(row.items.end(), later.items.begin(), later.items.end());
  keepLeast(row.closest, later.closest);
  keepLeast(row.leastSpread, later.leastSpread);
  row.probesElsewhere += later.probesElsewhere;
  row.thumbnailPng = later.thumbnailPng;
}

// Whether `shorter` is an earlier copy of the session `longer` holds: the
// page's session saved twice, or a copy taken while it was still open. A
// recording is only ever appended to, so the same start and facts that the
// longer copy holds all of, items in the same order; two sessions of one
// second that differ in any of it stay two.
bool earlierCopy(const ReportRow& shorter, const ReportRow& longer) {
  return !shorter.started.empty() && shorter.started == longer.started && shorter.durationS <= longer.durationS &&
         shorter.presses <= longer.presses && shorter.erases <= longer.erases &&
         shorter.beepingPresses <= longer.beepingPresses && shorter.probesElsewhere <= longer.probesElsewhere &&
         shorter.items.size() <= longer.items.size() &&
         std::equal(shorter.items.begin(), shorter.items.end(), longer.items.begin()) &&
         (!shorter.closest || (longer.closest && *longer.closest <= *shorter.closest)) &&
         (!shorter.firstBeepS || shorter.firstBeepS == longer.firstBeepS);
}

}  // namespace

std::vector<ReportRow> pupilRows(const std::vector<ReportRow>& sessions) {
  // Each pupil's sessions, by the place of the first in `sessions`.
  std::vector<std::vector<const ReportRow*>> pupils;
  std::map<std::string, std::size_t> pupilAt;
  for (const ReportRow& session : sessions) {
    if (!session.error.empty()) {
      pupils.push_back({&session});
      continue;
    }
    const auto [at, isNew] = pupilAt.try_emplace(session.pupil, pupils.size());
    if (isNew) pupils.emplace_back();
    pupils[at->second].push_back(&session);
  }
  std::vector<ReportRow> rows;
  for (std::vector<const ReportRow*>& own : pupils) {
    // The start as each recording wrote it, with its zone: the same PCs'
    // clocks in one class. Sessions started alike keep their order.
    std::stable_sort(own.begin(), own.end(), [](const ReportRow* a, const ReportRow* b) { return a->started < b->started; });
    std::vector<const ReportRow*> distinct;  // the fullest copy of each session
    std::vector<std::string> files;
    for (const ReportRow* session : own) {
      files.insert(files.end(), session->files.begin(), session->files.end());
      if (!distinct.empty() && earlierCopy(*session, *distinct.back())) continue;
      if (!distinct.empty() && earlierCopy(*distinct.back(), *session))
        distinct.back() = session;
      else
        distinct.push_back(session);
    }
    ReportRow row = *distinct.front();
    for (std::size_t i = 1; i < distinct.size(); ++i) addSession(row, *distinct[i]);
    row.files = std::move(files);
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) {
    if (a.error.empty() != b.error.empty()) return a.error.empty();
    return a.error.empty() && nameBefore(a.pupil, b.pupil);
  });
  return rows;
}

}  // namespace app
