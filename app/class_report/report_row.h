#pragma once
// One line of the class report, as the table and the CSV show it: a pupil,
// with every session of theirs (pupil_rows.h), or a recording that could not
// be read.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ReportRow {
  std::vector<std::string> files;  // the sessions', in time order
  std::string error;  // why the one file could not be read; nothing else is set then
  std::string pupil;
  std::string started;  // the first session's
  std::string recordedVersion;  // empty without a header; of a session not made by this version, if any
  bool versionOk = false;  // every session
  bool unfinished = false;  // a session was still open or cut before its close line
  double durationS = 0;
  int presses = 0;
  int erases = 0;
  int beepingPresses = 0;
  std::optional<double> firstBeepS;  // in the lesson time of the sessions one after another
  std::vector<int> items;
  std::optional<double> closest;
  std::optional<double> leastSpread;  // as the lesson's distance test measures the closest
  int probesElsewhere = 0;
  std::string thumbnailPng;  // the last screen, small, as PNG made by whoever encodes pictures
};

// The report's CSV: UTF-8 with a byte order mark, one row a pupil, the
// reason last for a recording that could not be read.
std::string classCsv(const std::vector<ReportRow>& rows);

}  // namespace app
