#pragma once
// One recording's line of the class report, as the table and the CSV show it.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ReportRow {
  std::string file;
  std::string error;  // why it could not be read; nothing else is set then
  std::string pupil;
  std::string started;
  std::string recordedVersion;  // empty without a header
  bool versionOk = false;
  double durationS = 0;
  int presses = 0;
  int erases = 0;
  int beepingPresses = 0;
  std::optional<double> firstBeepS;
  std::vector<int> items;
  std::optional<double> closest;
  int probesElsewhere = 0;
  std::string thumbnailPng;  // the last screen, small, as PNG made by whoever encodes pictures
};

// The report's CSV: UTF-8 with a byte order mark, one row a recording, the
// reason last for one that could not be read.
std::string classCsv(const std::vector<ReportRow>& rows);

}  // namespace app
