#pragma once
// When the pupils started, as the report shows it: every start in one zone,
// the one most of the class's recordings were made in, as a spreadsheet
// reads a date and time.
#include <optional>
#include <string>
#include <vector>

#include "app/class_report/report_row.h"

namespace app {

// A start as a recording writes it (2026-12-24T09:40:12+09:00, or with Z):
// the moment, in seconds since 1970 UTC, and the zone it was written in.
struct StartTime {
  long long utcSeconds = 0;
  int zoneMinutes = 0;  // ahead of UTC
};
std::optional<StartTime> parseStart(const std::string& started);

// The zone most of `rows`' starts were written in (the first of them on a
// tie); nothing when no start can be read.
std::optional<int> reportZone(const std::vector<ReportRow>& rows);

// `started` in `zone` as 2026-12-24 09:40:12; as it is when it cannot be read.
std::string startInZone(const std::string& started, int zone);

// The zone as UTC+09:00.
std::string zoneName(int zone);

}  // namespace app
