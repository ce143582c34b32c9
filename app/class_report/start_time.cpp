/*
 * Reads the start times of recordings and writes them out in one common zone. parseStart turns the
 * text into UTC seconds and the zone it was written in; reportZone counts those zones to choose
 * one, and startInZone shifts the seconds into a zone and turns them back into a date.
 */
#include "app/class_report/start_time.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace app {
namespace {

// Days since 1970-01-01 of a date of the Gregorian calendar, and back.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count as the end of the year before, so that a leap day is the last day
  // of its year.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 lie between 0000-03-01 and 1970-01-01. For the latter,
  // era is 4 and doe 135080: 584388 + 135080 - 719468 gives 0.
  return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = (long long)yoe + era * 400 + (m <= 2);
}

}  // namespace

std::optional<StartTime> parseStart(const std::string& started) {
  int year, month, day, hour, minute, second, used = 0;
  // %n must report 19 characters, which refuses shortened fields such as 2026-1-2 and keeps the
  // substr(19) below in range.
  if (std::sscanf(started.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) != 6 ||
      used != 19 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  const std::string zone = started.substr(19);
  int zoneMinutes = 0;
  if (zone != "Z") {
    int zoneHours, zoneRest;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' ||
        std::sscanf(zone.c_str() + 1, "%2d:%2d", &zoneHours, &zoneRest) != 2 || zoneHours > 23 || zoneRest > 59)
      return std::nullopt;
    zoneMinutes = (zone[0] == '-' ? -1 : 1) * (zoneHours * 60 + zoneRest);
  }
  const long long local = daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60 + second;
  return StartTime{local - zoneMinutes * 60LL, zoneMinutes};
}

std::optional<int> reportZone(const std::vector<ReportRow>& rows) {
  std::map<int, int> counts;
  std::optional<int> best;
  for (const ReportRow& row : rows) {
    const std::optional<StartTime> start = parseStart(row.started);
    if (!start) continue;
    const int count = ++counts[start->zoneMinutes];
    // A zone takes over only with strictly more starts than the best so far; drawing level changes
    // nothing.
    if (!best || count > counts[*best]) best = start->zoneMinutes;
  }
  return best;
}

std::string startInZone(const std::string& started, int zone) {
  const std::optional<StartTime> start = parseStart(started);
  if (!start) return started;
  const long long local = start->utcSeconds + zone * 60LL;
  // Rounds down before 1970 too: for local = -1, days is -1 and inDay 86399, which is 23:59:59 of
  // the day before.
  const long long days = (local >= 0 ? local : local - 86399) / 86400;
  const long long inDay = local - days * 86400;
  long long year;
  unsigned month, day;
  civilFromDays(days, year, month, day);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld", year, month, day, inDay / 3600,
                inDay / 60 % 60, inDay % 60);
  return text;
}

std::string zoneName(int zone) {
  char text[16];
  // The sign is written apart from the hours, as -30 / 60 is 0 and would lose it: -30 gives
  // UTC-00:30.
  std::snprintf(text, sizeof text, "UTC%c%02d:%02d", zone < 0 ? '-' : '+', std::abs(zone) / 60, std::abs(zone) % 60);
  return text;
}

}  // namespace app
