/*
 * Builds the table as one HTML string: pupilTable writes the headings, and rowHtml a row of cells
 * for each pupil. Most cells carry a sort key apart from the text they show, so that times,
 * distances and verdicts sort by value and not by spelling. The cells in rowHtml must stay in the
 * order of the headings in pupilTable, as nothing but position ties them together.
 */
#include "app/class_report/pupil_table.h"

#include <cstdio>

#include "app/class_report/class_page.h"
#include "app/class_report/html_text.h"
#include "app/class_report/item_labels.h"
#include "app/class_report/search_verdict.h"
#include "app/class_report/start_time.h"
#include "session/clock_text.h"

namespace app {
namespace {

// The lesson clock as the replay and the page's list show it.
std::string minutes(double seconds) { return session::minutes(runtime::Micros(seconds * 1e6)); }

// The format must take one double; a text longer than 31 characters would be cut.
std::string fixed(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A cell, shown as `html` and sorted by `key` (none: last, whichever way).
std::string cell(const std::string& html, const std::string& key, const char* attributes = "") {
  // The key is escaped here but the HTML goes in as it is, so callers escape any text from a
  // recording first.
  return std::string("<td") + attributes + " data-key=\"" + htmlEscaped(key) + "\">" + html + "</td>";
}

std::string verdictCell(const ReportRow& row) {
  // Indexed by the verdict's value, so the classes must keep the order of SearchVerdict. The same
  // value is the sort key.
  static const char* const kClasses[] = {"found", "near", "help"};
  const SearchVerdict verdict = searchVerdict(row);
  const int order = int(verdict);
  return cell(std::string("<span class=") + kClasses[order] + ">" + verdictWord(verdict) + "</span>",
              std::to_string(order));
}

// The start in the report's zone as 12/24 09:40: the day and the time.
std::string startCell(const ReportRow& row, std::optional<int> zone) {
  const std::optional<StartTime> start = parseStart(row.started);
  // A start that cannot be parsed, or a report without a zone, shows the text as recorded and
  // sorts by it.
  if (!start || !zone) return cell(htmlEscaped(row.started), row.started);
  const std::string local = startInZone(row.started, *zone);
  // Takes the month at 5, the day at 8 and the time at 11 from a text laid out as YYYY-MM-DD
  // HH:MM. The year is not shown, but the key in UTC seconds still sorts starts across a new year.
  return cell(local.substr(5, 2) + "/" + local.substr(8, 2) + " " + local.substr(11, 5), std::to_string(start->utcSeconds));
}

// Without a slash the search gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string nameCell(const ReportRow& row, std::size_t index) {
  std::string html = hideableName(row.pupil, pupilNumber(index));
  // The report speaks Japanese whatever the locale, as the rest of this page.
  if (!row.versionOk)
    html += row.recordedVersion.empty() ? " <span class=note>版の記載なし</span>"
                                        : " <span class=note>別の版 " + htmlEscaped(row.recordedVersion) + " で記録</span>";
  if (row.unfinished) html += " <span class=note>途中まで</span>";
  // A merged row names the file of every session, copies included.
  for (const std::string& file : row.files) html += "<div class=file>" + htmlEscaped(fileName(file)) + "</div>";
  // The rows arrive in name order, so the index as key brings that order back without comparing
  // names again.
  return cell(html, std::to_string(index));
}

std::string rowHtml(const ReportRow& row, std::size_t index, std::optional<int> zone) {
  const std::string items = itemsNamed(row.items);
  // A missing value shows a dash with an empty key. The shown text is worked out before the lambda
  // tests the value, which is why the callers below check it themselves before reading it.
  const auto optional = [](const std::optional<double>& value, const std::string& shown) {
    return value ? cell(shown, fixed("%.3f", *value)) : cell("—", "");
  };
  return "<tr>" + nameCell(row, index) + startCell(row, zone) +
         cell(minutes(row.durationS), fixed("%.3f", row.durationS)) + verdictCell(row) +
         cell(std::to_string(row.presses), std::to_string(row.presses)) +
         cell(std::to_string(row.erases), std::to_string(row.erases)) +
         cell(std::to_string(row.beepingPresses), std::to_string(row.beepingPresses)) +
         optional(row.firstBeepS, row.firstBeepS ? minutes(*row.firstBeepS) : "") +
         optional(row.closest, row.closest ? fixed("%.1f", *row.closest) : "") +
         cell(htmlEscaped(items), items, " class=items") +
         "<td><img alt=\"最後の画面\" src=\"data:image/png;base64," + base64(row.thumbnailPng) + "\"></td></tr>\n";
}

}  // namespace

// Index 0 is number 1.
std::string pupilNumber(std::size_t index) { return std::to_string(index + 1) + "番"; }

std::string pupilTable(const std::vector<const ReportRow*>& rows, std::optional<int> zone) {
  const std::string start = zone ? "開始（" + zoneName(*zone) + "）" : "開始";
  // Every heading but the last screen's sorts its column; the rows come in
  // the order of the names.
  std::string table = "<table class=pupils>\n<thead><tr>";
  for (const std::string& heading : {std::string("名前"), start, std::string("時間"), std::string("様子"),
                                     std::string("置いた点"), std::string("消した点"), std::string("音が鳴った回数"),
                                     std::string("初めて鳴った時刻"), std::string("中心までの最短距離"),
                                     std::string("選んだ項目")})
    table += std::string("<th scope=col") + (heading == "名前" ? " aria-sort=ascending" : "") +
             "><button type=button>" + heading + "</button></th>";
  // Has no button because its cells have no key to sort by.
  table += "<th scope=col>最後の画面</th></tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < rows.size(); ++i) table += rowHtml(*rows[i], i, zone);
  return table + "</tbody>\n</table>\n";
}

}  // namespace app
