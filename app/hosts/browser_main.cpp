// equidistant in the browser: runs the lesson on the web page, or plays a
// recording the page was given, one run after the other as the user asks,
// without reloading the page. There is no command line; the page is the
// whole host.
// Every run of the lesson is a session of the pupil whose name the page
// knows: its header and every pointer state the lesson receives go to the
// page as script lines, and the page keeps them (web/session.js).
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/run/lesson_run.h"
#include "app/run/replay_fingerprint.h"
#include "app/run/replay_run.h"
#include "platform/browser/browser.h"
#include "platform/browser/page_text.h"
#include "session/live_session.h"
#include "session/recording_header.h"
#include "session/script.h"

namespace {

EM_JS(bool, pageKnowsPupil, (), { return lessonPupil.known(); });
// Shows the form that asks for the pupil's name; the name given asks for the lesson.
EM_JS(void, pageAskPupil, (), { lessonPupil.ask(); });
EM_JS(void, pageBeginSession, (), { lessonSession.begin(); });
EM_JS(void, pageSessionPupil, (char* into, int size), { stringToUTF8(lessonSession.pupil(), into, size); });
EM_JS(void, pageSessionStarted, (char* into, int size), { stringToUTF8(lessonSession.started(), into, size); });
EM_JS(void, pageSessionHeader, (const char* header, const char* closeLine), {
  lessonSession.setHeader(UTF8ToString(header), UTF8ToString(closeLine));
});
EM_JS(void, pageRecordLine, (const char* line), { lessonSession.record(UTF8ToString(line)); });
EM_JS(void, pageEndSession, (const char* closeLine, double ms), { lessonSession.end(UTF8ToString(closeLine), ms); });

// A new session on the page, which starts with the recording's header: the
// pupil and the start as the page tells them, and this program.
class SessionRecording final : public runtime::InputRecorder {
 public:
  SessionRecording() {
    pageBeginSession();
    const session::RecordingHeader header{platform::pageText(pageSessionPupil), platform::pageText(pageSessionStarted),
                                          EQUIDISTANT_VERSION, app::replayFingerprint()};
    pageSessionHeader(session::formatRecordingHeader(header).c_str(), session::formatScriptClose(0).c_str());
  }

  void pointerPushed(runtime::Micros at, const runtime::PointerState& state) override {
    pageRecordLine(session::formatScriptLine({at, state}).c_str());
  }
  void ended(runtime::Micros closeAt) override {
    pageEndSession(session::formatScriptClose(closeAt).c_str(), static_cast<double>(closeAt) / 1000);
  }
};

// A run that failed, on the page and in the console (stderr).
void showFailure(platform::BrowserPage& page, const app::RunResult& result) {
  std::fputs((result.failure->errorBox + "\n(" + result.failure->reason + ")\n").c_str(), stderr);
  page.showError(result.failure->errorBox);
}

void recordLesson(platform::BrowserPage& page) {
  page.startLesson();
  SessionRecording recording;
  session::LiveSession live(page, app::kLessonMenu);
  // Static: the result holds a copy of the screen, too large to keep on the
  // stack while the page waits.
  static app::RunResult result;
  result = app::runLesson(live, nullptr, &recording);
  live.showEnd(result.screen);
  if (result.failure)
    showFailure(page, result);
  else if (!page.closeRequested())  // else another run follows at once
    page.showEnded();
}

// Read from the page as it plays, again from the start after a jump back:
// no copy of the recording in this memory. Its end stays on show, with the
// controls, until the user asks for another run.
void playRecording(platform::BrowserPage& page, const platform::CheckedRecording& recording) {
  page.startReplay();
  auto open = [&] {
    return std::make_unique<session::Replay>(
        std::make_unique<platform::PageRecordingSource>(platform::PageRecordingSlot::kPlaying), recording.name,
        recording.closeAt);
  };
  const app::ReplayRun run = app::playReplay(page, open(), open, [](const session::Replay&) {});
  if (run.result->failure) showFailure(page, *run.result);
}

}  // namespace

int main() {
  platform::BrowserPage page(app::replayFingerprint());
  platform::NextRun next;
  for (;;) {
    // The first time on this device, the lesson waits for the pupil's name.
    if (!next.recording && !pageKnowsPupil()) {
      pageAskPupil();
      next = page.waitForNext();
      continue;
    }
    if (next.recording)
      playRecording(page, *next.recording);
    else
      recordLesson(page);
    std::optional<platform::NextRun> asked = page.takeAsked();
    next = asked ? std::move(*asked) : page.waitForNext();
  }
}
