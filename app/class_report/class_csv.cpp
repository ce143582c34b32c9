#include <cstdio>
#include <initializer_list>
#include <utility>

#include "app/class_report/item_labels.h"
#include "app/class_report/report_row.h"
#include "app/class_report/search_verdict.h"
#include "app/class_report/start_time.h"

namespace app {
namespace {

// A field as spreadsheets read it: quoted where it holds a comma, a quote or
// a line break. A text that starts like a formula (a pupil typed the name)
// gets a leading apostrophe, so that a spreadsheet shows it and runs nothing.
std::string field(std::string text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos) text = "'" + text;
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

void appendRow(std::string& csv, std::initializer_list<std::string> fields) {
  bool first = true;
  for (const std::string& f : fields) {
    if (!std::exchange(first, false)) csv += ',';
    csv += f;
  }
  csv += "\r\n";
}

}  // namespace

std::string classCsv(const std::vector<ReportRow>& rows) {
  std::string csv =
      "\xef\xbb\xbfpupil,files,started,duration_s,presses,erases,beeping_presses,first_beep_s,items,closest,"
      "unfinished,version_ok,error,status,items_named\r\n";
  // The starts as a spreadsheet reads a date, in the zone that the page's
  // table names in its heading.
  const std::optional<int> zone = reportZone(rows);
  for (const ReportRow& row : rows) {
    std::string files;
    for (const std::string& file : row.files) files += (files.empty() ? "" : "; ") + file;
    // A file that could not be read: its name and why, nothing else.
    if (!row.error.empty()) {
      appendRow(csv, {"", field(files), "", "", "", "", "", "", "", "", "", "0", field(row.error), "", ""});
      continue;
    }
    std::string items;
    for (const int item : row.items) {
      if (!items.empty()) items += ' ';
      items += std::to_string(item);
    }
    const std::string started = zone ? startInZone(row.started, *zone) : row.started;
    appendRow(csv, {field(row.pupil), field(files), field(started), seconds(row.durationS), std::to_string(row.presses), std::to_string(row.erases), std::to_string(row.beepingPresses),
                    row.firstBeepS ? seconds(*row.firstBeepS) : "", items,
                    row.closest ? oneDecimal(*row.closest) : "", row.unfinished ? "1" : "0",
                    row.versionOk ? "1" : "0", "", verdictWord(searchVerdict(row)),
                    field(itemsNamed(row.items))});
  }
  return csv;
}

}  // namespace app
