#include "app/class_report/class_report.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <sstream>
#include <thread>

#include "app/files/abrupt_end.h"
#include "app/class_report/class_page.h"
#include "app/class_report/class_picture.h"
#include "app/class_report/pupil_facts.h"
#include "app/class_report/pupil_rows.h"
#include "app/class_report/recording_walk.h"
#include "app/class_report/report_row.h"
#include "app/files/staged_folder.h"
#include "app/run/replay_fingerprint.h"
#include "app/pictures/rgb_png.h"
#include "messages/messages.h"
#include "platform/headless/script_file.h"
#include "session/message_escape.h"

namespace app {
namespace {

std::string pngOf(const std::vector<std::uint8_t>& rgb, int width, int height) {
  std::ostringstream out;
  writeRgbPng(out, rgb, width, height);
  return out.str();
}

// Replays the recording found, read from its file as it plays.
PupilFacts factsOf(const FoundRecording& found, const std::string& fingerprint) {
  std::string error = found.error;
  std::unique_ptr<platform::ScriptFile> file;
  if (error.empty()) file = platform::ScriptFile::openRegular(found.path, error);
  if (file) return gatherFacts(std::move(file), found.path, fingerprint);
  PupilFacts facts;
  facts.file = found.path;
  facts.error = error;
  return facts;
}

// The row, with the last screen as a PNG thumbnail.
ReportRow rowWithThumbnail(const PupilFacts& facts) {
  ReportRow row = rowOf(facts);
  if (!row.error.empty()) return row;
  int width, height;
  const std::vector<std::uint8_t> thumbnail = printThumbnail(facts.lastScreen, width, height);
  row.thumbnailPng = pngOf(thumbnail, width, height);
  return row;
}

std::string localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// The files' places, largest first: a replay takes about as long as its
// file is large, so that the last ones to start are short and the cores end
// together rather than waiting on one long replay begun late.
std::vector<std::size_t> largestFirst(const std::vector<FoundRecording>& files) {
  std::vector<std::uintmax_t> sizes(files.size(), 0);
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(files[i].path, error);
    if (!error) sizes[i] = size;
  }
  std::vector<std::size_t> order(files.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  return order;
}

// Each worker replays one recording at a time; what it found goes into the
// class picture and a row at once, so memory does not grow with the class
// but by a row a pupil. The rows keep the files' order whatever order they
// are replayed in, and the picture only counts.
std::vector<ReportRow> replayAll(const std::vector<FoundRecording>& files, ClassPicture& picture) {
  const std::string fingerprint = replayFingerprint();
  const std::vector<std::size_t> order = largestFirst(files);
  std::vector<ReportRow> rows(files.size());
  std::atomic<std::size_t> next{0};
  std::mutex joining;
  auto work = [&] {
    for (std::size_t n; (n = next++) < files.size();) {
      const std::size_t i = order[n];
      const PupilFacts facts = factsOf(files[i], fingerprint);
      ReportRow row = rowWithThumbnail(facts);
      const std::lock_guard lock(joining);
      if (facts.error.empty()) picture.add(facts.probes);
      rows[i] = std::move(row);
    }
  };
  // One at least, also for a class of no recordings.
  const std::size_t workers =
      std::max<std::size_t>(1, std::min<std::size_t>(std::thread::hardware_concurrency(), files.size()));
  std::vector<std::jthread> threads;
  {
    // The workers hold the ending signals back all along, so that a signal
    // finds this thread, never one in the middle of another's file.
    const SignalsHeld held;
    for (std::size_t t = 1; t < workers; ++t) threads.emplace_back(work);
  }
  work();
  return rows;
}

// Says what the report read of a session that was never closed: its run
// may go on, or have ended abruptly.
void tellOfOpenSessions(const std::vector<ReportRow>& sessions, std::ostream& errors) {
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
  const std::vector<ReportRow> sessions = replayAll(findRecordings(recordings), picture);
  tellOfOpenSessions(sessions, errors);
  const std::vector<ReportRow> rows = pupilRows(sessions);
  int exitCode = 0;
  for (const ReportRow& row : rows) {
    if (row.error.empty()) continue;
    errors << messages::fromProgram(row.error) << '\n';
    exitCode = 1;
  }
  const std::string classPng = pngOf(picture.render(), kClassPictureWidth, kClassPictureHeight);
  const std::pair<std::string, std::string> outputs[] = {
      {"class.png", classPng},
      {"class.csv", classCsv(rows)},
      {"index.html", classPage(rows, classPng, localTimeNow(), recordings)},
  };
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
