#include "app/live_pupil/live_pupil.h"

#include <ctime>
#include <iostream>
#include <random>

#include "app/files/recording_file.h"
#include "app/live_pupil/join_tls.h"
#include "app/live_pupil/live_link.h"
#include "app/live_pupil/paced_player.h"
#include "app/run/lesson_run.h"
#include "app/run/replay_fingerprint.h"
#include "messages/messages.h"
#include "platform/headless/checked_script.h"
#include "recording/header.h"
#include "recording/local_time.h"
#include "session/script.h"

namespace app {

namespace {

constexpr int kUsageError = 2;
// After the lesson, the server has this long to acknowledge the rest.
constexpr auto kAckDeadline = std::chrono::seconds(30);
constexpr auto kAckPoll = std::chrono::milliseconds(20);

// Unique for each run: its start and a random part.
std::string newSessionId() {
  std::random_device random;
  return std::to_string(std::time(nullptr)) + '-' + std::to_string(random()) + std::to_string(random());
}

// Every line the lesson's pointer got goes to the recording file, if any,
// and the same bytes to the server.
class SendingRecorder final : public runtime::InputRecorder {
 public:
  SendingRecorder(runtime::InputRecorder* file, LiveLink& link) : file_(file), link_(link) {}
  void pointerPushed(runtime::Micros at, const runtime::PointerState& state) override {
    if (file_) file_->pointerPushed(at, state);
    link_.append(session::formatScriptLine({at, state}) + '\n');
  }
  void ended(runtime::Micros closeAt) override {
    if (file_) file_->ended(closeAt);
    link_.append(session::formatScriptClose(closeAt) + '\n');
  }

 private:
  runtime::InputRecorder* file_;
  LiveLink& link_;
};

// Runs the link until the server has all of the session, or refused it, or
// the deadline passed; false unless it has all.
bool waitForAcknowledgement(LiveLink& link) {
  const auto deadline = LiveLink::Clock::now() + kAckDeadline;
  while (link.acknowledged() < link.recorded() && !link.givenUp() && LiveLink::Clock::now() < deadline)
    link.runUntil(std::min(deadline, LiveLink::Clock::now() + kAckPoll));
  return link.acknowledged() == link.recorded();
}

}  // namespace

int runLivePupil(const LivePupilOptions& options) {
  std::string error;
  const std::optional<ClassAddress> address = parseClassAddress(options.join, error);
  // An https class's server is verified by the CA given, or the system's.
  const bool https = address && address->tls;
  std::unique_ptr<boost::asio::ssl::context> tls;
  if (https)
    tls = joinTlsContext(options.joinCa, error);
  else if (address && !options.joinCa.empty())
    error = _("--join-ca goes with an https:// address");
  std::optional<platform::CheckedScript> script;
  if (address && (https ? tls != nullptr : options.joinCa.empty()))
    script = platform::openCheckedScript(options.input, error);
  if (!script) {
    std::cerr << messages::fromProgram(error) << '\n';
    return kUsageError;
  }
  const recording::RecordingHeader header{options.pupil, recording::localTimeWithZone(std::time(nullptr)),
                                          EQUIDISTANT_VERSION, replayFingerprint()};
  std::unique_ptr<RecordingFile> file;
  if (!options.record.empty() && !(file = RecordingFile::create(options.record, header, error))) {
    std::cerr << messages::fromProgram(error) << '\n';
    return kUsageError;
  }
  if (file)
    file->onStop([](const std::string& message, const std::string&) {
      std::cerr << messages::fromProgram(message) << '\n';
    });

  LiveLink link(*address, {header.pupil, newSessionId(), header.fingerprint, header.version}, tls.get());
  link.append(recording::formatRecordingHeader(header));
  link.start();
  session::HeadlessPlayer player(std::move(script->file), options.input);
  PacedPlayer paced(player, link);
  SendingRecorder recorder(file.get(), link);
  const RunResult result = runLesson(paced, nullptr, &recorder);

  int exitCode = result.exitCode;
  auto fail = [&](const std::string& message, int code) {
    std::cerr << messages::fromProgram(message) << '\n';
    exitCode = exitCode ? exitCode : code;
  };
  if (file) {
    if (const std::string failed = file->finish(); !failed.empty()) fail(failed, 1);
    if (file->stopped()) exitCode = exitCode ? exitCode : 1;
  }
  if (!player.error().empty()) {
    // The script changed, or could no longer be read, while it played.
    std::cerr << messages::fromProgram(player.error()) << '\n';
    exitCode = kUsageError;
  }
  if (!waitForAcknowledgement(link) && !link.givenUp())
    fail(messages::filled(_("the class server did not store the whole session in time: {0} of {1} bytes"),
                          {std::to_string(link.acknowledged()), std::to_string(link.recorded())}),
         1);
  if (!link.refusal().empty())
    fail(messages::filled(_("the class server refused this pupil ({0})"), {link.refusal()}), 1);
  if (!link.untrustedServer().empty())
    fail(messages::filled(_("the class server's certificate is not trusted ({0}): --join-ca names the school's CA"),
                          {link.untrustedServer()}),
         1);
  return exitCode;
}

}  // namespace app
