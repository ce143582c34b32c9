// equidistant in the browser: runs the lesson on the web page, tells the page
// how it ended, and runs it again when the page asks, without reloading it.
// There is no command line; the page is the whole host.
// Every pointer state the lesson receives goes to the page as a script line,
// so that its "save" button can hand the session over (web/session.js).
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/lesson_run.h"
#include "platform/browser/browser.h"
#include "session/live_session.h"
#include "session/script.h"

namespace {

EM_JS(int, pageReplayLength, (), { return lengthBytesUTF8(lessonReplay.text()); });
EM_JS(void, pageReplayText, (char* into, int size), { stringToUTF8(lessonReplay.text(), into, size); });
EM_JS(int, pageReplayNameLength, (), { return lengthBytesUTF8(lessonReplay.name()); });
EM_JS(void, pageReplayName, (char* into, int size), { stringToUTF8(lessonReplay.name(), into, size); });

struct Recording {
  std::string name, text;
};

// The recording the page was asked to play, if any.
std::optional<Recording> recordingToPlay() {
  const int length = pageReplayLength();
  if (length == 0) return std::nullopt;
  Recording recording{std::string(pageReplayNameLength() + 1, '\0'), std::string(length + 1, '\0')};
  pageReplayName(recording.name.data(), static_cast<int>(recording.name.size()));
  pageReplayText(recording.text.data(), static_cast<int>(recording.text.size()));
  recording.name.pop_back();
  recording.text.pop_back();
  return recording;
}

// A player of `recording`, checked whole first as the headless player checks
// a script; nothing, and `error` set, if it is not good.
std::unique_ptr<session::Replay> replayOf(const Recording& recording, std::string& error) {
  const session::ParsedScript checked = session::parseScript(recording.text, recording.name);
  error = checked.error;
  if (!error.empty()) return nullptr;
  return std::make_unique<session::Replay>(std::make_unique<session::TextSource>(recording.text), recording.name,
                                            checked.script.closeAt);
}

EM_JS(void, pageRecordLine, (const char* line), { lessonSession.record(UTF8ToString(line)); });
EM_JS(void, pageStartSession, (), { lessonSession.startOver(); });

class PageRecording final : public runtime::InputRecorder {
 public:
  void pointerPushed(runtime::Micros at, const runtime::PointerState& state) override {
    pageRecordLine(session::formatScriptLine({at, state}).c_str());
  }
  void ended(runtime::Micros closeAt) override { pageRecordLine(session::formatScriptClose(closeAt).c_str()); }
};

}  // namespace

int main() {
  // Played once: a restart after it is the lesson again.
  std::optional<Recording> recorded = recordingToPlay();
  for (;;) {
    // A fresh page half and session for every run: the clocks start anew.
    platform::BrowserPage page;
    std::unique_ptr<session::Replay> replay;
    if (recorded) {
      std::string error;
      replay = replayOf(*recorded, error);
      recorded.reset();
      if (!replay) {
        page.showError("この記録は再生できません。 " + error);
        page.waitForRestart();
        continue;
      }
    }
    session::LiveSession live(page, app::kLessonMenu, replay.get());
    PageRecording recording;
    pageStartSession();
    // Static: the result holds a copy of the screen, too large to keep on the
    // stack while the page waits.
    static app::RunResult result;
    result = app::runLesson(live, nullptr, &recording);
    live.showEnd(result.screen);
    if (result.failure) {
      // stderr goes to the console.
      std::fputs((result.failure->errorBox + "\n(" + result.failure->reason + ")\n").c_str(), stderr);
      page.showError(result.failure->errorBox);
    } else if (!replay) {
      page.showEnded();
    }
    page.waitForRestart();
  }
}
