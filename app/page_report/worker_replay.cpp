// The class report's replay in a worker of the page (web/report_worker.js):
// one recording at a time, checked whole and then replayed headless exactly
// as `equidistant --class` does, its bytes read from the file the teacher
// chose as they are needed, so that the module never holds a recording whole.
// What was found goes back to the worker: the row, the last screen's
// thumbnail and the probe points.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/class_report/class_picture.h"
#include "app/class_report/pupil_facts.h"
#include "app/class_report/row_bytes.h"
#include "app/page_report/report_imports.h"
#include "app/run/replay_fingerprint.h"
#include "messages/messages.h"
#include "recording/rewindable_source.h"
#include "session/message_escape.h"

namespace {

// The chosen file, as the worker reads it (Module.recording).
class ChosenFile final : public recording::RewindableSource {
 public:
  explicit ChosenFile(std::string name) : name_(std::move(name)) {}

  long read(char* into, std::size_t size) override { return reportReadRecording(into, size); }
  std::string error() const override {
    std::string why(std::size_t(reportRecordingErrorSize()), '\0');
    reportRecordingError(why.data(), int(why.size()));
    why.pop_back();
    return messages::filled(_("cannot read {0}: {1}"), {session::escapedForMessage(name_), why});
  }
  bool rewind() override {
    reportRewindRecording();
    return true;
  }

 private:
  std::string name_;
};

}  // namespace

// Replays the file the worker has open, which the report names `name`.
extern "C" void replayRecording(const char* name) {
  static const std::string kFingerprint = app::replayFingerprint();
  const app::PupilFacts facts = app::gatherFacts(std::make_unique<ChosenFile>(name), name, kFingerprint);
  const std::string row = app::rowBytes(app::rowOf(facts));
  if (!facts.error.empty()) {
    reportReplayed(row.data(), int(row.size()), nullptr, 0, 0, nullptr, 0);
    return;
  }
  int width, height;
  const std::vector<std::uint8_t> thumbnail = app::printThumbnail(facts.lastScreen, width, height);
  reportReplayed(row.data(), int(row.size()), thumbnail.data(), width, height, facts.probes.data(),
               int(facts.probes.size()));
}
