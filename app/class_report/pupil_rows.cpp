#include "app/class_report/pupil_rows.h"

#include <algorithm>
#include <map>
#include <string>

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

// Two files of one session: the page's session saved twice, or a copy taken
// while it was still open. The same pupil's session started at the same
// second on the same clock; a recording is only ever appended to, so the
// longer copy holds all that the other does.
bool sameSession(const ReportRow& a, const ReportRow& b) { return !a.started.empty() && a.started == b.started; }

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
      if (distinct.empty() || !sameSession(*distinct.back(), *session))
        distinct.push_back(session);
      else if (session->durationS > distinct.back()->durationS)
        distinct.back() = session;
    }
    ReportRow row = *distinct.front();
    for (std::size_t i = 1; i < distinct.size(); ++i) addSession(row, *distinct[i]);
    row.files = std::move(files);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace app
