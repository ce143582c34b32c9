#include "app/class_report/class_report.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/files/abrupt_end.h"
#include "app/class_report/class_page.h"
#include "app/class_report/class_picture.h"
#include "app/class_report/pupil_facts.h"
#include "app/class_report/pupil_rows.h"
#include "app/class_report/recording_name.h"
#include "app/class_report/report_row.h"
#include "app/files/output_file.h"
#include "app/run/replay_fingerprint.h"
#include "app/pictures/rgb_png.h"
#include "messages/messages.h"
#include "platform/headless/script_file.h"
#include "session/message_escape.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The files to report on, in order: those named, and every recording under a
// folder named. A path that is neither is reported as it is, and fails.
std::vector<std::string> recordingFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> inside;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error))
      if (it->is_regular_file(error) && isRecordingName(it->path().filename().string())) inside.push_back(it->path().string());
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
  }
  return files;
}

std::string pngOf(const std::vector<std::uint8_t>& rgb, int width, int height) {
  std::ostringstream out;
  writeRgbPng(out, rgb, width, height);
  return out.str();
}

// Replays the recording at `path`, read from its file as it plays.
PupilFacts factsOfFile(const std::string& path, const std::string& fingerprint) {
  std::string error;
  std::unique_ptr<platform::ScriptFile> file = platform::ScriptFile::open(path, error);
  if (file) return gatherFacts(std::move(file), path, fingerprint);
  PupilFacts facts;
  facts.file = path;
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

// Each worker replays one recording at a time; what it found goes into the
// class picture and a row at once, so memory does not grow with the class
// but by a row a pupil.
std::vector<ReportRow> replayAll(const std::vector<std::string>& files, ClassPicture& picture) {
  const std::string fingerprint = replayFingerprint();
  std::vector<ReportRow> rows(files.size());
  std::atomic<std::size_t> next{0};
  std::mutex joining;
  auto work = [&] {
    for (std::size_t i; (i = next++) < files.size();) {
      const PupilFacts facts = factsOfFile(files[i], fingerprint);
      ReportRow row = rowWithThumbnail(facts);
      const std::lock_guard lock(joining);
      if (facts.error.empty()) picture.add(facts.probes);
      rows[i] = std::move(row);
    }
  };
  const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, files.size());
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

std::string writeFile(const std::string& path, const std::string& bytes) {
  OutputFile file;
  if (std::string error = file.open(path); !error.empty()) return error;
  file.stream() << bytes;
  return file.commit();
}

}  // namespace

int makeClassReport(const std::string& outDir, const std::vector<std::string>& recordings, std::ostream& errors) {
  if (const std::string error = app::makeOutputFolder(outDir); !error.empty()) {
    errors << messages::fromProgram(error) << '\n';
    return 1;
  }
  const std::vector<std::string> files = recordingFiles(recordings);
  ClassPicture picture;
  const std::vector<ReportRow> rows = pupilRows(replayAll(files, picture));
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
  for (const auto& [name, bytes] : outputs) {
    if (const std::string error = writeFile((fs::path(outDir) / name).string(), bytes); !error.empty()) {
      errors << messages::fromProgram(error) << '\n';
      exitCode = 1;
    }
  }
  return exitCode;
}

}  // namespace app
