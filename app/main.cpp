// equidistant: the host. Starts the runtime on a platform (the window, or the
// headless player), runs the lesson, saves what was asked for, and ends the
// process with the lesson's exit code. The page's build makes it for Node
// too, with no window (app/window_host.h).
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <tuple>

#include "app/abrupt_end.h"
#include "app/class_report/class_report.h"
#include "app/lesson_run.h"
#include "app/live/live_export.h"
#include "app/live/live_main.h"
#include "app/live_pupil/live_pupil.h"
#include "app/options.h"
#include "app/output_file.h"
#include "app/pupil.h"
#include "app/recording_file.h"
#include "app/recording_place.h"
#include "app/replay_fingerprint.h"
#include "app/replay_run.h"
#include "app/screenshot_writer.h"
#include "app/trace.h"
#include "app/window_host.h"
#include "messages/messages.h"
#include "platform/headless/checked_script.h"
#include "session/headless_player.h"
#include "session/live_session.h"
#include "session/message_escape.h"
#include "session/script.h"

namespace {

constexpr int kUsageError = 2;

// A recording whose header names other rules than this program's may replay
// differently: the message names both versions.
std::string versionMismatch(const std::string& path, const platform::CheckedScript& script) {
  if (!script.header || script.header->fingerprint.empty() || script.header->fingerprint == app::replayFingerprint())
    return {};
  return session::escapedForMessage(path) + ": " +
         messages::filled(_("recorded by equidistant {0} (fingerprint {1}), which may replay differently on this "
                            "equidistant {2} (fingerprint {3})"),
                          {session::escapedForMessage(script.header->version),
                           session::escapedForMessage(script.header->fingerprint), EQUIDISTANT_VERSION,
                           app::replayFingerprint()});
}

std::unique_ptr<session::HeadlessPlayer> headlessPlayer(const std::string& path) {
  std::string error;
  std::optional<platform::CheckedScript> script = platform::openCheckedScript(path, error);
  if (!script) {
    std::cerr << error << '\n';
    return nullptr;
  }
  // A test or a tool may play any script: a warning only.
  if (const std::string mismatch = versionMismatch(path, *script); !mismatch.empty())
    std::cerr << "equidistant: " << _("warning: ") << mismatch << '\n';
  return std::make_unique<session::HeadlessPlayer>(std::move(script->file), path);
}

std::unique_ptr<session::Replay> replay(const std::string& path) {
  std::string error;
  std::optional<platform::CheckedScript> script = platform::openCheckedScript(path, error);
  if (script) error = versionMismatch(path, *script);
  if (!error.empty()) {
    std::cerr << (script ? "equidistant: " : "") << error << '\n';
    return nullptr;
  }
  return std::make_unique<session::Replay>(std::move(script->file), path, script->closeAt);
}

// The session's recording: into the file asked for, else (in the window,
// playing no recording) into the data folder. Nothing, with `error` set, when
// the file asked for cannot be written; without one, the lesson goes on
// unrecorded and says why.
std::unique_ptr<app::RecordingFile> sessionRecording(const app::Options& options, std::string& error) {
  const std::time_t startedAt = std::time(nullptr);
  const session::RecordingHeader header{options.pupil.empty() ? app::accountPupilName() : options.pupil,
                                        app::localTimeWithZone(startedAt), EQUIDISTANT_VERSION,
                                        app::replayFingerprint()};
  if (!options.record.empty()) return app::RecordingFile::create(options.record, header, error);
  if (options.headless || options.noRecord || !options.replay.empty()) return nullptr;
  std::string why;
  std::unique_ptr<app::RecordingFile> file = app::createInRecordingFolder(startedAt, header, why);
  if (!file) std::cerr << "equidistant: " << messages::filled(_("this session is not recorded: {0}"), {why}) << '\n';
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit, a write fails like on a full disk instead of
  // killing the program, so the old file stays and the message says why.
  std::signal(SIGXFSZ, SIG_IGN);
  messages::useUserLanguage();
  // A signal takes the files being written along: no temporary file stays,
  // and the recording is closed under its name.
  app::endAbruptlyOnSignals();

  const app::ParsedOptions parsed = app::parseOptions({argv + 1, argv + argc});
  if (!parsed.error.empty()) {
    std::cerr << "equidistant: " << parsed.error << "\n\n" << app::usage();
    return kUsageError;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::cout << app::usage();
    return 0;
  }
  if (!options.classDir.empty()) return app::makeClassReport(options.classDir, options.classRecordings, std::cerr);
  if (options.live)
    return live::runLiveClass({options.port, options.data, options.page, !options.noBrowser}, std::cout, std::cerr);
  if (!options.liveExportDir.empty()) return live::exportClass(options.liveExportData, options.liveExportDir, std::cerr);
  if (options.version) {
    std::cout << "equidistant " EQUIDISTANT_VERSION "\n";
    return 0;
  }
  if (!options.join.empty()) return app::runLivePupil(options);

  // Every file is checked before the lesson starts (and before a window opens).
  // Only the trace takes "-" for stdout; any other "-" is a file of that name.
  const bool traceToFile = !options.trace.empty() && options.trace != "-";
  std::vector<std::pair<std::string, std::string>> files;
  if (options.headless) files.emplace_back("--input", options.input);
  if (!options.replay.empty()) files.emplace_back("--replay", options.replay);
  if (traceToFile) files.emplace_back("--trace", options.trace);
  if (!options.screenshot.empty()) files.emplace_back("--screenshot", options.screenshot);
  if (!options.printPicture.empty()) files.emplace_back("--print-picture", options.printPicture);
  if (!options.record.empty()) files.emplace_back("--record", options.record);
  if (const std::string clash = app::findSameFile(files); !clash.empty()) {
    std::cerr << "equidistant: " << clash << '\n';
    return kUsageError;
  }
  app::OutputFile traceFile, screenshotFile, printPictureFile;
  for (auto [file, path, wanted] : {std::tuple{&traceFile, &options.trace, traceToFile},
                                    std::tuple{&screenshotFile, &options.screenshot, true},
                                    std::tuple{&printPictureFile, &options.printPicture, true}}) {
    if (!wanted || path->empty()) continue;
    if (const std::string error = file->open(*path); !error.empty()) {
      std::cerr << "equidistant: " << error << '\n';
      return kUsageError;
    }
  }
  // A recording is written as the lesson goes, so it has a file of its own.
  std::string recordingError;
  std::unique_ptr<app::RecordingFile> recording = sessionRecording(options, recordingError);
  if (!recordingError.empty()) {
    std::cerr << "equidistant: " << recordingError << '\n';
    return kUsageError;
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
    if (!recorded) live = std::make_unique<session::LiveSession>(*window, app::kLessonMenu);
  }
  // A recording that cannot be written on stops, named as it stands; the
  // lesson goes on, and the run fails at its end.
  if (recording)
    recording->onStop([&](const std::string& message, int error) {
      std::cerr << "equidistant: " << message << '\n';
      if (window) window->showNotice(std::string("記録停止 (") + std::strerror(error) + ")");
    });

  std::ostream* trace = traceToFile ? &traceFile.stream() : options.trace == "-" ? &std::cout : nullptr;
  std::optional<app::Trace> log;
  if (trace) log.emplace(*trace);
  // A recording that changed while it played, or a pipe with a bad line:
  // said at once, and the last screen stays, with the reason in the title.
  bool replayFailed = false;
  auto sayReplayError = [&](const session::Replay& played) {
    if (played.error().empty()) return;
    std::cerr << played.error() << '\n';
    replayFailed = true;
  };
  app::ReplayRun replayed;
  app::RunResult played;
  if (recorded)
    replayed = app::playReplay(*window, std::move(recorded), [&] { return replay(options.replay); }, sayReplayError,
                               log ? &*log : nullptr);
  else
    played = app::runLesson(player ? static_cast<runtime::Platform&>(*player) : *live, log ? &*log : nullptr,
                            recording.get());
  const app::RunResult& result = replayed.result ? *replayed.result : played;
  int exitCode = replayFailed ? kUsageError : result.exitCode;
  // A file that could not be written is told, and fails a run that went well.
  auto report = [&](const std::string& error) {
    if (error.empty()) return;
    std::cerr << "equidistant: " << error << '\n';
    exitCode = exitCode ? exitCode : 1;
  };
  // Named before an error box, which waits for the user.
  if (recording) report(recording->finish());
  if (recording && recording->stopped()) exitCode = exitCode ? exitCode : 1;
  if (result.failure) {
    std::cerr << result.failure->errorBox << '\n' << "(" << result.failure->reason << ")\n";
    if (window) {
      window->present(result.screen);
      window->showError(result.failure->errorBox);
    }
  }
  if (player && !player->error().empty()) {
    // The script changed, or could no longer be read, while it played.
    std::cerr << player->error() << '\n';
    exitCode = kUsageError;
  }

  if (options.trace == "-" && !std::cout.flush()) report(_("cannot write the trace to stdout"));
  if (traceToFile) report(traceFile.commit());
  for (auto [file, path, write] : {std::tuple{&screenshotFile, &options.screenshot, &app::writeScreenshot},
                                   std::tuple{&printPictureFile, &options.printPicture, &app::writePrintPicture}}) {
    if (path->empty()) continue;
    std::ostream& out = file->stream();
    if (!write(out, result.screen)) out.setstate(std::ios::badbit);
    report(file->commit());
  }
  return exitCode;
}
