// equidistant in the browser: runs the lesson on the web page, tells the page
// how it ended, and runs it again when the page asks, without reloading it.
// There is no command line; the page is the whole host.
// Every pointer state the lesson receives goes to the page as a script line,
// so that its "save" button can hand the session over (web/session.js).
#include <emscripten.h>

#include <cstdio>

#include "app/lesson_run.h"
#include "platform/browser.h"
#include "platform/script.h"

namespace {

EM_JS(void, pageRecordLine, (const char* line), { lessonSession.record(UTF8ToString(line)); });
EM_JS(void, pageStartSession, (), { lessonSession.startOver(); });

class PageRecording final : public runtime::InputRecorder {
 public:
  void pointerApplied(runtime::Micros at, const runtime::PointerState& state) override {
    pageRecordLine(platform::formatScriptLine({at, state}).c_str());
  }
  void ended(runtime::Micros closeAt) override { pageRecordLine(platform::formatScriptClose(closeAt).c_str()); }
};

}  // namespace

int main() {
  for (;;) {
    // A fresh page half and session for every run: the clocks start anew.
    platform::BrowserPage page(app::kLessonMenu);
    PageRecording recording;
    pageStartSession();
    // Static: the result holds a copy of the screen, too large to keep on the
    // stack while the page waits.
    static app::RunResult result;
    result = app::runLesson(page, nullptr, &recording);
    page.showLastScreen(result.screen);
    if (result.failure) {
      // stderr goes to the console.
      std::fprintf(stderr, "%s\n(%s)\n", result.failure->errorBox.c_str(), result.failure->reason.c_str());
      page.showError(result.failure->errorBox);
    } else {
      page.showEnded();
    }
    page.waitForRestart();
  }
}
