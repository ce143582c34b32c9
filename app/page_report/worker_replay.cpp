// The class report's replay in a worker of the page (web/report_worker.js):
// one recording at a time, checked whole and then replayed headless exactly
// as `equidistant --class` does, its bytes read from the file the teacher
// chose as they are needed, so that the module never holds a recording whole.
// What was found goes back to the worker: the row, the last screen's
// thumbnail and the probe points.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/class_report/class_picture.h"
#include "app/class_report/pupil_facts.h"
#include "app/class_report/row_bytes.h"
#include "app/run/replay_fingerprint.h"
#include "messages/messages.h"
#include "recording/rewindable_source.h"
#include "session/message_escape.h"

namespace {

// The worker's reader of the chosen file (Module.recording): up to `size`
// bytes from where it stands, 0 at the end, -1 when the file cannot be read.
EM_JS(long, pageReadRecording, (char* into, std::size_t size), {
  const bytes = Module.recording.read(size);
  if (bytes === null) return -1;
  HEAPU8.set(bytes, into);
  return bytes.length;
});
EM_JS(void, pageRewindRecording, (), { Module.recording.rewind(); });
EM_JS(int, pageRecordingErrorSize, (), { return lengthBytesUTF8(Module.recording.error) + 1; });
EM_JS(void, pageRecordingError, (char* into, int size), { stringToUTF8(Module.recording.error, into, size); });

EM_JS(void, pageReplayed, (const char* row, int rowSize, const std::uint8_t* thumbnail, int width, int height,
                           const std::uint8_t* probes, int probesSize), {
  Module.replayed({
    row: HEAPU8.slice(row, row + rowSize),
    thumbnail: width ? {rgb: HEAPU8.slice(thumbnail, thumbnail + width * height * 3), width, height} : null,
    probes: probesSize ? HEAPU8.slice(probes, probes + probesSize) : null,
  });
});

class ChosenFile final : public recording::RewindableSource {
 public:
  explicit ChosenFile(std::string name) : name_(std::move(name)) {}

  long read(char* into, std::size_t size) override { return pageReadRecording(into, size); }
  std::string error() const override {
    std::string why(std::size_t(pageRecordingErrorSize()), '\0');
    pageRecordingError(why.data(), int(why.size()));
    why.pop_back();
    return messages::filled(_("cannot read {0}: {1}"), {session::escapedForMessage(name_), why});
  }
  bool rewind() override {
    pageRewindRecording();
    return true;
  }

 private:
  std::string name_;
};

}  // namespace

// Replays the file the worker has open, which the report names `name`.
extern "C" EMSCRIPTEN_KEEPALIVE void replayRecording(const char* name) {
  static const std::string kFingerprint = app::replayFingerprint();
  const app::PupilFacts facts = app::gatherFacts(std::make_unique<ChosenFile>(name), name, kFingerprint);
  const std::string row = app::rowBytes(app::rowOf(facts));
  if (!facts.error.empty()) {
    pageReplayed(row.data(), int(row.size()), nullptr, 0, 0, nullptr, 0);
    return;
  }
  int width, height;
  const std::vector<std::uint8_t> thumbnail = app::printThumbnail(facts.lastScreen, width, height);
  pageReplayed(row.data(), int(row.size()), thumbnail.data(), width, height, facts.probes.data(),
               int(facts.probes.size()));
}
