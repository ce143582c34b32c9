/*
 * Makes the whole report in one call: opens the staged folder, replays every recording found,
 * merges the sessions into pupils' rows, then writes the three outputs and commits them. Rows that
 * carry an error travel with the others, so they reach the page and the CSV as well as the error
 * stream. Only a folder that cannot be opened, written or committed ends the work without a
 * report.
 */
#include "app/class_report/class_report.h"

#include <ctime>

#include "app/class_report/class_page.h"
#include "app/class_report/class_picture.h"
#include "app/class_report/class_png.h"
#include "app/class_report/class_replays.h"
#include "app/class_report/pupil_rows.h"
#include "app/class_report/recording_walk.h"
#include "app/class_report/report_row.h"
#include "app/files/staged_folder.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {
namespace {

// The text is 16 characters for a four-digit year, well within the buffer.
std::string localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// Says what the report read of a session that was never closed: its run
// may go on, or have ended abruptly.
void tellOfOpenSessions(const std::vector<ReportRow>& sessions, std::ostream& errors) {
  // Looks at the first file alone, so it needs the rows as the replays gave them, before pupilRows
  // joins the files of several sessions.
  for (const ReportRow& row : sessions)
    if (row.error.empty() && row.files.front().ends_with(".partial"))
      errors << messages::fromProgram(messages::filled(
                    _("{0} is a session not closed (still under way, or its run ended abruptly): read up to its last "
                      "whole line"),
                    {session::escapedForMessage(row.files.front())}))
             << '\n';
}

}  // namespace

int makeClassReport(const std::string& outDir, const std::vector<std::string>& recordings, std::ostream& errors) {
  StagedFolder report;
  if (const std::string error = report.open(outDir, {"class.png", "class.csv", "index.html"}); !error.empty()) {
    errors << messages::fromProgram(error) << '\n';
    return 1;
  }
  ClassPicture picture;
  std::string classPng;
  // The callback fills classPng on a worker's thread; it is read here only after replayClass has
  // returned.
  const std::vector<ReportRow> sessions = replayClass(findRecordings(recordings), picture, [&] {
    classPng = classPicturePng(picture);
  });
  tellOfOpenSessions(sessions, errors);
  const std::vector<ReportRow> rows = pupilRows(sessions);
  // An unreadable recording changes the exit code to 1 but the report is still written.
  int exitCode = 0;
  for (const ReportRow& row : rows) {
    if (row.error.empty()) continue;
    errors << messages::fromProgram(row.error) << '\n';
    exitCode = 1;
  }
  const std::pair<std::string, std::string> outputs[] = {
      {"class.png", classPng},
      {"class.csv", classCsv(rows)},
      {"index.html", classPage(rows, classPng, localTimeNow(), recordings)},
  };
  // The first failure is kept: every later write, and the commit, is skipped once it is set.
  std::string error;
  for (const auto& [name, bytes] : outputs)
    if (error.empty()) error = report.write(name, bytes);
  if (error.empty()) error = report.commit();
  if (!error.empty()) {
    errors << messages::fromProgram(error) << '\n';
    return 1;
  }
  return exitCode;
}

}  // namespace app
