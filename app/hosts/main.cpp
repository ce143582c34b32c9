// equidistant: the host. Starts the runtime on a platform (the window, or the
// headless player), runs the lesson, saves what was asked for, and ends the
// process with the lesson's exit code. The page's build makes it for Node
// too, with no window (app/hosts/window_host.h).
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/files/abrupt_end.h"
#include "app/files/pupil.h"
#include "app/files/recording_file.h"
#include "app/files/recording_place.h"
#include "app/files/trace.h"
#include "app/hosts/no_lesson.h"
#include "app/hosts/options.h"
#include "app/hosts/run_outputs.h"
#include "app/hosts/window_host.h"
#include "app/live_pupil/live_pupil.h"
#include "app/run/lesson_run.h"
#include "app/run/replay_fingerprint.h"
#include "app/run/replay_run.h"
#include "messages/messages.h"
#include "platform/headless/checked_script.h"
#include "recording/local_time.h"
#include "recording/print_caption.h"
#include "recording/verdict.h"
#include "session/headless_player.h"
#include "session/live_session.h"
#include "session/message_escape.h"
#include "session/script.h"

namespace {

using app::kUsageError;

// The command's messages on stderr, each after the program's name.
void sayError(const std::string& message) { std::cerr << messages::fromProgram(message) << '\n'; }

// A file that could not be written is told, and fails a run that went well.
void sayUnwritten(const std::string& error, int& exitCode) {
  if (error.empty()) return;
  sayError(error);
  exitCode = exitCode ? exitCode : 1;
}

// A recording whose header names other rules than this program's may replay
// differently: the message names both versions.
std::string versionMismatch(const std::string& path, const platform::CheckedScript& script) {
  if (recording::replaysHere(script.header, app::replayFingerprint()) != recording::Replays::kMayDiffer) return {};
  return recording::mayDifferMessage(session::escapedForMessage(path), *script.header, app::replayFingerprint());
}

// The script or recording at `path`, checked whole; nothing, said, when it
// cannot be read or is not one.
std::optional<platform::CheckedScript> checkedScript(const std::string& path) {
  std::string error;
  std::optional<platform::CheckedScript> script = platform::openCheckedScript(path, error);
  if (!script) sayError(error);
  return script;
}

using Header = std::optional<recording::RecordingHeader>;

// The player of the script at `path`; `header` gets the script's.
std::unique_ptr<session::HeadlessPlayer> headlessPlayer(const std::string& path, Header& header) {
  std::optional<platform::CheckedScript> script = checkedScript(path);
  if (!script) return nullptr;
  header = script->header;
  // A test or a tool may play any script: a warning only.
  if (const std::string mismatch = versionMismatch(path, *script); !mismatch.empty())
    sayError(_("warning: ") + mismatch);
  return std::make_unique<session::HeadlessPlayer>(std::move(script->file), path);
}

// The replay of the recording at `path`; `header`, when given, gets its header.
std::unique_ptr<session::Replay> replay(const std::string& path, Header* header = nullptr) {
  std::optional<platform::CheckedScript> script = checkedScript(path);
  if (!script) return nullptr;
  if (header) *header = script->header;
  if (const std::string mismatch = versionMismatch(path, *script); !mismatch.empty()) {
    sayError(mismatch);
    return nullptr;
  }
  return std::make_unique<session::Replay>(std::move(script->file), path, script->closeAt);
}

// The signals and limits that the files being written need, and the user's
// language.
void prepareProcess() {
  // Past a file size limit, a write fails like on a full disk instead of
  // killing the program, so the old file stays and the message says why.
  std::signal(SIGXFSZ, SIG_IGN);
  messages::useUserLanguage();
  // A signal takes the files being written along: no temporary file stays,
  // and the recording is closed under its name.
  app::endAbruptlyOnSignals();
}

// The header of the session that starts at `startedAt`.
recording::RecordingHeader sessionHeader(const app::Options& options, std::time_t startedAt) {
  return {options.pupil.empty() ? app::accountPupilName() : options.pupil, recording::localTimeWithZone(startedAt),
          EQUIDISTANT_VERSION, app::replayFingerprint()};
}

// The session's recording: into the file asked for, else (in the window,
// playing no recording) into the data folder. Nothing, with `error` set, when
// the file asked for cannot be written; without one, the lesson goes on
// unrecorded and says why.
std::unique_ptr<app::RecordingFile> sessionRecording(const app::Options& options,
                                                     const recording::RecordingHeader& header, std::time_t startedAt,
                                                     std::string& error) {
  if (!options.record.empty()) return app::RecordingFile::create(options.record, header, error);
  if (options.headless || options.noRecord || !options.replay.empty()) return nullptr;
  std::string why;
  std::vector<std::string> closedLeft;
  std::unique_ptr<app::RecordingFile> file = app::createInRecordingFolder(startedAt, header, why, closedLeft);
  for (const std::string& closed : closedLeft) sayError(closed);
  if (!file) sayError(messages::filled(_("this session is not recorded: {0}"), {why}));
  return file;
}

// What the lesson runs on: the headless player on a script, else the window,
// live or playing a recording.
struct ChosenPlatform {
  std::unique_ptr<session::HeadlessPlayer> player;
  std::unique_ptr<session::Replay> recorded;  // to play in the window
  std::unique_ptr<session::Backend> window;
  std::unique_ptr<session::LiveSession> live;
  // What its pictures for print say under the figure: whose session it is
  // and when it started (nothing with --plain or when nothing is known).
  std::string printCaption;
};

std::string printCaptionOf(const app::Options& options, const Header& header) {
  return options.plainPrint || !header ? std::string() : recording::printCaption(*header);
}

// 0, or the exit code when the script, the recording or the window cannot
// be had. `live` is the header of the session the window records.
int choosePlatform(const app::Options& options, const recording::RecordingHeader& live, ChosenPlatform& platform) {
  if (options.headless) {
    Header script;
    platform.player = headlessPlayer(options.input, script);
    platform.printCaption = printCaptionOf(options, script);
    return platform.player ? 0 : kUsageError;
  }
  Header header = live;
  if (!options.replay.empty()) {
    platform.recorded = replay(options.replay, &header);
    if (!platform.recorded) return kUsageError;
  }
  platform.printCaption = printCaptionOf(options, header);
  std::string error;
  app::WindowChoice window = options.window;
  window.replay = platform.recorded != nullptr;
  platform.window = app::openLessonWindow(window, platform.printCaption, error);
  if (!platform.window) {
    sayError(error);
    return 1;
  }
  if (!platform.recorded) platform.live = std::make_unique<session::LiveSession>(*platform.window, app::kLessonMenu);
  return 0;
}

// A recording that cannot be written on stops, named as it stands; the
// lesson goes on, and the run fails at its end.
void sayWhenRecordingStops(app::RecordingFile& recording, session::Backend* window) {
  recording.onStop([window](const std::string& message, const std::string& why) {
    sayError(message);
    if (window) window->showNotice(messages::filled(_("recording stopped ({0})"), {why}));
  });
}

// What the run left.
struct Played {
  app::ReplayRun replayed;  // when the window played a recording
  app::RunResult ran;       // else
  bool replayFailed = false;
  const app::RunResult& result() const { return replayed.result ? *replayed.result : ran; }
};

// Runs the lesson on the platform chosen, the trace hearing every operation.
Played play(const app::Options& options, ChosenPlatform& platform, std::ostream* traceTo,
            app::RecordingFile* recording) {
  std::optional<app::Trace> trace;
  if (traceTo) trace.emplace(*traceTo);
  app::Trace* log = trace ? &*trace : nullptr;
  Played played;
  if (!platform.recorded) {
    played.ran = app::runLesson(platform.player ? static_cast<runtime::Platform&>(*platform.player) : *platform.live,
                                log, recording);
    return played;
  }
  // A recording that changed while it played, or a pipe with a bad line:
  // said at once, and the last screen stays, with the reason in the title.
  auto sayReplayError = [&played](const session::Replay& replayed) {
    if (replayed.error().empty()) return;
    sayError(replayed.error());
    played.replayFailed = true;
  };
  played.replayed = app::playReplay(*platform.window, std::move(platform.recorded),
                                    [&] { return replay(options.replay); }, sayReplayError, log);
  return played;
}

// The run's exit code, with what went wrong said: the recording that could
// not be written, the lesson's error box, a script that changed as it played.
int reportRun(const Played& played, ChosenPlatform& platform, app::RecordingFile* recording) {
  const app::RunResult& result = played.result();
  int exitCode = played.replayFailed ? kUsageError : result.exitCode;
  // Named before an error box, which waits for the user.
  if (recording) {
    sayUnwritten(recording->finish(), exitCode);
    if (recording->stopped()) exitCode = exitCode ? exitCode : 1;
  }
  if (result.failure) {
    std::cerr << result.failure->errorBox << '\n' << "(" << result.failure->reason << ")\n";
    if (platform.window) {
      platform.window->present(result.screen);
      platform.window->showError(result.failure->errorBox);
    }
  }
  if (platform.player && !platform.player->error().empty()) {
    // The script changed, or could no longer be read, while it played.
    sayError(platform.player->error());
    exitCode = kUsageError;
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  prepareProcess();
  const app::ParsedOptions parsed = app::parseOptions({argv + 1, argv + argc});
  if (const std::optional<int> answered = app::answerWithoutLesson(parsed)) return *answered;
  const app::Options& options = parsed.options;
  // A simulated pupil plays its script in a live class, and records only.
  if (!options.join.empty())
    return app::runLivePupil({options.input, options.join, options.pupil, options.record, options.joinCa});

  // Every file is checked before the lesson starts (and before a window
  // opens). A recording is written as the lesson goes, so it has a file of
  // its own.
  app::RunOutputs outputs(options);
  if (const std::string error = outputs.open(); !error.empty()) {
    sayError(error);
    return kUsageError;
  }
  const std::time_t startedAt = std::time(nullptr);
  const recording::RecordingHeader header = sessionHeader(options, startedAt);
  std::string recordingError;
  std::unique_ptr<app::RecordingFile> recording = sessionRecording(options, header, startedAt, recordingError);
  if (!recordingError.empty()) {
    sayError(recordingError);
    return kUsageError;
  }

  ChosenPlatform platform;
  if (const int failed = choosePlatform(options, header, platform)) return failed;
  if (recording) sayWhenRecordingStops(*recording, platform.window.get());
  const Played played = play(options, platform, outputs.trace(), recording.get());
  int exitCode = reportRun(played, platform, recording.get());
  outputs.write(played.result().screen, platform.printCaption, [&](const std::string& error) { sayUnwritten(error, exitCode); });
  return exitCode;
}
