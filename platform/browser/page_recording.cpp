#include "platform/browser/page_recording.h"

#include <emscripten.h>

#include <memory>

#include "platform/browser/page_text.h"

namespace platform {
namespace {

// Copies up to `size` bytes of the slot's recording from `offset` into the
// lesson's memory; returns how many, or -1 if the page could not read the file.
EM_JS(int, pageReadRecording, (bool playing, double offset, char* into, int size), {
  return lessonReplay.read(playing, offset, HEAPU8.subarray(into, into + size));
});
EM_JS(void, pageRecordingError, (char* into, int size), { stringToUTF8(lessonReplay.readError(), into, size); });
EM_JS(void, pageOfferedName, (char* into, int size), { stringToUTF8(lessonReplay.offeredName(), into, size); });

}  // namespace

long PageRecordingSource::read(char* into, std::size_t size) {
  const int n = pageReadRecording(slot_ == PageRecordingSlot::kPlaying, offset_, into, static_cast<int>(size));
  if (n > 0) offset_ += n;
  return n;
}

std::string PageRecordingSource::error() const { return pageText(pageRecordingError); }

std::optional<CheckedRecording> checkOfferedRecording(std::string& error) {
  PageRecordingSource source(PageRecordingSlot::kOffered);
  CheckedRecording recording{pageText(pageOfferedName)};
  {
    PageRecordingSource start(PageRecordingSlot::kOffered);
    std::string first(session::kHeaderBytes, '\0');
    std::size_t have = 0;
    for (long got; have < first.size() && (got = start.read(first.data() + have, first.size() - have)) > 0;)
      have += std::size_t(got);
    first.resize(have);
    recording.header = session::parseRecordingHeader(first);
  }
  // On the heap: the reader's buffer is large for the page's stack.
  const auto reader = std::make_unique<session::ScriptReader>(source, recording.name);
  while (reader->readStep()) {
  }
  error = reader->error();
  if (!error.empty()) return std::nullopt;
  recording.closeAt = reader->closeAt();
  return recording;
}

}  // namespace platform
