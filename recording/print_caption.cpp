#include "recording/print_caption.h"

namespace recording {

std::string printCaption(const RecordingHeader& header) {
  // 2026-12-24T09:40:12+09:00: the day and the minute, as a reader writes them.
  const std::string& started = header.started;
  const bool iso = started.size() >= 16 && started[10] == 'T';
  const std::string when = iso ? started.substr(0, 10) + " " + started.substr(11, 5) : started;
  if (header.pupil.empty()) return when;
  return header.pupil + "\u3000" + when;
}

}  // namespace recording
