// equidistant: the host. Starts the runtime on a platform (the window, or the
// headless player), runs the lesson, saves what was asked for, and ends the
// process with the lesson's exit code. The page's build makes it for Node
// too, with no window (app/window_host.h).
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <tuple>

#include "app/lesson_run.h"
#include "app/options.h"
#include "app/output_file.h"
#include "app/recording_file.h"
#include "app/screenshot_writer.h"
#include "app/trace.h"
#include "app/window_host.h"
#include "platform/headless/script_file.h"
#include "session/headless_player.h"
#include "session/live_session.h"
#include "session/script.h"

namespace {

constexpr int kUsageError = 2;

// Checks the whole script and opens it again for its player, who reads it
// as it plays: a bad line stops everything before the lesson starts. Tells
// when the script closes the run.
std::unique_ptr<platform::ScriptFile> checkedScript(const std::string& path, runtime::Micros& closeAt) {
  std::string error;
  std::unique_ptr<platform::ScriptFile> file = platform::ScriptFile::open(path, error);
  if (file) {
    session::ScriptReader check(*file, path);
    while (check.readStep()) {
    }
    error = check.error();
    closeAt = check.closeAt();
    if (error.empty() && !file->rewind()) error = file->error();
  }
  if (!error.empty()) {
    std::cerr << error << '\n';
    return nullptr;
  }
  return file;
}

std::unique_ptr<session::HeadlessPlayer> headlessPlayer(const std::string& path) {
  runtime::Micros closeAt;
  std::unique_ptr<platform::ScriptFile> file = checkedScript(path, closeAt);
  return file ? std::make_unique<session::HeadlessPlayer>(std::move(file), path) : nullptr;
}

std::unique_ptr<session::Replay> replay(const std::string& path) {
  runtime::Micros closeAt;
  std::unique_ptr<platform::ScriptFile> file = checkedScript(path, closeAt);
  return file ? std::make_unique<session::Replay>(std::move(file), path, closeAt) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit, a write fails like on a full disk instead of
  // killing the program, so the old file stays and the message says why.
  std::signal(SIGXFSZ, SIG_IGN);

  const app::ParsedOptions parsed = app::parseOptions({argv + 1, argv + argc});
  if (!parsed.error.empty()) {
    std::cerr << "equidistant: " << parsed.error << "\n\n" << app::kUsage;
    return kUsageError;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::cout << app::kUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "equidistant " EQUIDISTANT_VERSION "\n";
    return 0;
  }

  // Every file is checked before the lesson starts (and before a window opens).
  // Only the trace takes "-" for stdout; any other "-" is a file of that name.
  const bool traceToFile = !options.trace.empty() && options.trace != "-";
  std::vector<std::pair<std::string, std::string>> files;
  if (options.headless) files.emplace_back("--input", options.input);
  if (!options.replay.empty()) files.emplace_back("--replay", options.replay);
  if (traceToFile) files.emplace_back("--trace", options.trace);
  if (!options.screenshot.empty()) files.emplace_back("--screenshot", options.screenshot);
  if (!options.record.empty()) files.emplace_back("--record", options.record);
  if (const std::string clash = app::findSameFile(files); !clash.empty()) {
    std::cerr << "equidistant: " << clash << '\n';
    return kUsageError;
  }
  app::OutputFile traceFile, screenshotFile;
  for (auto [file, path, wanted] : {std::tuple{&traceFile, &options.trace, traceToFile},
                                    std::tuple{&screenshotFile, &options.screenshot, !options.screenshot.empty()}}) {
    if (!wanted) continue;
    if (const std::string error = file->open(*path); !error.empty()) {
      std::cerr << "equidistant: " << error << '\n';
      return kUsageError;
    }
  }
  // A recording is written as the lesson goes, so it has a file of its own.
  std::unique_ptr<app::RecordingFile> recording;
  if (!options.record.empty()) {
    std::string error;
    recording = app::RecordingFile::create(options.record, error);
    if (!recording) {
      std::cerr << "equidistant: " << error << '\n';
      return kUsageError;
    }
  }

  std::unique_ptr<session::HeadlessPlayer> player;
  std::unique_ptr<session::Replay> recorded;
  std::unique_ptr<session::Backend> window;
  std::unique_ptr<session::LiveSession> live;
  if (options.headless) {
    player = headlessPlayer(options.input);
    if (!player) return kUsageError;
  } else {
    if (!options.replay.empty()) {
      recorded = replay(options.replay);
      if (!recorded) return kUsageError;
    }
    std::string error;
    window = app::openLessonWindow(options.window, error);
    if (!window) {
      std::cerr << "equidistant: " << error << '\n';
      return 1;
    }
    live = std::make_unique<session::LiveSession>(*window, app::kLessonMenu, recorded.get());
  }
  runtime::Platform& platform = player ? static_cast<runtime::Platform&>(*player) : *live;

  std::ostream* trace = traceToFile ? &traceFile.stream() : options.trace == "-" ? &std::cout : nullptr;
  std::optional<app::Trace> log;
  if (trace) log.emplace(*trace);
  const app::RunResult result = app::runLesson(platform, log ? &*log : nullptr, recording.get());
  int exitCode = result.exitCode;
  // A file that could not be written is told, and fails a run that went well.
  auto report = [&](const std::string& error) {
    if (error.empty()) return;
    std::cerr << "equidistant: " << error << '\n';
    exitCode = exitCode ? exitCode : 1;
  };
  // Named before an error box, which waits for the user.
  if (recording) report(recording->finish());
  if (result.failure) {
    std::cerr << result.failure->errorBox << '\n' << "(" << result.failure->reason << ")\n";
    platform.showLastScreen(result.screen);
    platform.showError(result.failure->errorBox);
  } else if (recorded) {
    live->holdUntilClosed(result.screen);
  }
  if (player && !player->error().empty()) {
    // The script changed, or could no longer be read, while it played.
    std::cerr << player->error() << '\n';
    exitCode = kUsageError;
  }

  if (options.trace == "-" && !std::cout.flush()) report("cannot write the trace to stdout");
  if (traceToFile) report(traceFile.commit());
  if (!options.screenshot.empty()) {
    std::ostream& out = screenshotFile.stream();
    if (!app::writeScreenshot(out, result.screen)) out.setstate(std::ios::badbit);
    report(screenshotFile.commit());
  }
  return exitCode;
}
