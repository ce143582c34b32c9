// equidistant in the browser: runs the lesson on the web page, or plays a
// recording the page was given, one run after the other as the user asks,
// without reloading the page. There is no command line; the page is the
// whole host.
// Every run of the lesson is a session of the pupil whose name the page
// knows: its header and every pointer state the lesson receives go to the
// page as the recording's bytes, and the page keeps them (web/session.js).
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/run/lesson_run.h"
#include "app/run/replay_fingerprint.h"
#include "app/run/replay_run.h"
#include "platform/browser/browser.h"
#include "platform/browser/page_imports.h"
#include "platform/browser/page_session_store.h"
#include "platform/browser/page_text.h"
#include "recording/header.h"
#include "recording/local_time.h"
#include "session/live_session.h"
#include "session/script.h"

namespace {

// A new session on the page, which starts with the recording's header: the
// pupil and the start as the page tells them, and this program. Its bytes go
// through the page's sink, under the id the page gave the session.
class SessionRecording final : public runtime::InputRecorder {
 public:
  explicit SessionRecording(platform::PageSessionStore& store) : store_(store) {
    pageBeginSession(session::formatScriptClose(0).c_str());
    id_ = platform::pageText(pageSessionId);
    const auto startedAt = static_cast<std::time_t>(pageSessionStartedAt() / 1000);
    write(recording::formatRecordingHeader({platform::pageText(pageSessionPupil),
                                            recording::localTimeWithZone(startedAt), EQUIDISTANT_VERSION,
                                            app::replayFingerprint()}));
  }

  // A recording holds the first 12 hours of a session (session/script.h).
  void pointerPushed(runtime::Micros at, const runtime::PointerState& state) override {
    if (at <= session::kLatestScriptTime) write(session::formatScriptLine({at, state}) + '\n');
  }
  // The close line stays with the page, which moves it on as the lesson goes.
  void ended(runtime::Micros closeAt) override {
    pageEndSession(session::formatScriptClose(closeAt).c_str(), static_cast<double>(closeAt) / 1000);
  }

 private:
  void write(const std::string& bytes) {
    store_.append(id_, written_, bytes);
    written_ += bytes.size();
  }

  platform::PageSessionStore& store_;
  std::string id_;
  std::uint64_t written_ = 0;
};

// A run that failed, on the page and in the console (stderr).
void showFailure(platform::BrowserPage& page, const app::RunResult& result) {
  std::fputs((result.failure->errorBox + "\n(" + result.failure->reason + ")\n").c_str(), stderr);
  page.showError(result.failure->errorBox);
}

void recordLesson(platform::BrowserPage& page, platform::PageSessionStore& store) {
  page.startLesson();
  SessionRecording recording(store);
  session::LiveSession live(page, app::kLessonMenu);
  // Static: the result holds a copy of the screen, too large to keep on the
  // stack while the page waits; made when the run ends, not before the
  // lesson's first frame.
  static std::optional<app::RunResult> result;
  result = app::runLesson(live, nullptr, &recording);
  live.showEnd(result->screen);
  if (result->failure)
    showFailure(page, *result);
  else if (!page.closeRequested())  // else another run follows at once
    page.showEnded();
}

// Read from the page as it plays, again from the start after a jump back:
// no copy of the recording in this memory. Its end stays on show, with the
// controls, until the user asks for another run.
void playRecording(platform::BrowserPage& page, const platform::OfferedRecording& recording) {
  page.startReplay();
  auto open = [&] {
    return std::make_unique<session::Replay>(
        std::make_unique<platform::PageRecordingSource>(platform::PageRecordingSlot::kPlaying), recording.name,
        recording.checked.closeAt);
  };
  const app::ReplayRun run = app::playReplay(page, open(), open, [](const session::Replay&) {});
  if (run.result->failure) showFailure(page, *run.result);
}

}  // namespace

int main() {
  platform::BrowserPage page(app::replayFingerprint());
  platform::PageSessionStore store;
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
      recordLesson(page, store);
    std::optional<platform::NextRun> asked = page.takeAsked();
    next = asked ? std::move(*asked) : page.waitForNext();
  }
}
