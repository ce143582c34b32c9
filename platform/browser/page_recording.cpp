/*
 * Streams a recording's bytes from the page, each read continuing where the last ended, and puts
 * the offered recording through the whole check.
 */
#include "platform/browser/page_recording.h"

#include "platform/browser/page_imports.h"
#include "platform/browser/page_text.h"

namespace platform {

long PageRecordingSource::read(char* into, std::size_t size) {
  const int n = pageReadRecording(slot_ == PageRecordingSlot::kPlaying, offset_, into, static_cast<int>(size));
  // A failed read gives -1, which added here would move the offset back a byte.
  if (n > 0) offset_ += n;
  return n;
}

std::string PageRecordingSource::error() const { return pageText(pageRecordingError); }

std::optional<OfferedRecording> checkOfferedRecording(std::string& error) {
  // A new source starts at offset 0, the file's first byte.
  PageRecordingSource source(PageRecordingSlot::kOffered);
  const std::string name = pageText(pageOfferedName);
  std::optional<recording::CheckedRecording> checked = recording::checkWholeRecording(source, name, error);
  if (!checked) return std::nullopt;
  return OfferedRecording{name, std::move(*checked)};
}

}  // namespace platform
