// What the page's scripts ask of the compiled code, so that no rule of a
// recording is written again in JavaScript (page_exports.js lists them).
#include <ctime>
#include <string>

#include "messages/messages.h"
#include "recording/file_name.h"
#include "recording/local_time.h"
#include "recording/print_caption.h"
#include "session/clock_text.h"

extern "C" {

// The name the page saves a session under, from its start (ms since 1970,
// as Date.now()) and its pupil.
const char* recordingFileName(double startedAtMs, const char* pupil) {
  static std::string name;
  name = recording::recordingFileName(static_cast<std::time_t>(startedAtMs / 1000), pupil);
  return name.c_str();
}

// What the picture for print says under the figure, for the session that
// `pupil` started at `startedAtMs` (as Date.now()): as its header says them.
const char* printCaption(double startedAtMs, const char* pupil) {
  static std::string caption;
  const std::time_t startedAt = static_cast<std::time_t>(startedAtMs / 1000);
  caption = recording::printCaption({pupil, recording::localTimeWithZone(startedAt), {}, {}});
  return caption.c_str();
}

// m:ss of a lesson clock in ms, as a kept session's length.
const char* lessonClockText(double ms) {
  static std::string text;
  text = session::minutes(static_cast<runtime::Micros>(ms * 1000));
  return text.c_str();
}

// What the page says when the browser would not keep the session: that the
// device has no room left for it (`noSpace`), or only that it cannot.
const char* sessionNotKeptText(int noSpace) {
  return noSpace ? _("This device cannot keep the session (it has no space left)")
                 : _("This device cannot keep the session");
}

}
