// equidistant in the browser: runs the lesson on the web page and tells the
// page how it ended. There is no command line; the page is the whole host.
// Every pointer state the lesson receives goes to the page as a script line,
// so that its "save" button can hand the session over (web/session.js).
#include <emscripten.h>

#include <cstdio>

#include "app/lesson_run.h"
#include "platform/browser.h"
#include "platform/script.h"

namespace {

EM_JS(void, pageRecordLine, (const char* line), { lessonSession.record(UTF8ToString(line)); });

class PageRecording final : public runtime::InputRecorder {
 public:
  void pointerApplied(runtime::Micros at, const runtime::PointerState& state) override {
    pageRecordLine(platform::formatScriptLine({at, state}).c_str());
  }
  void ended(runtime::Micros closeAt) override { pageRecordLine(platform::formatScriptClose(closeAt).c_str()); }
};

}  // namespace

int main() {
  platform::BrowserPage page(app::kLessonMenu);
  PageRecording recording;
  // Static: the result holds a copy of the screen, too large for the stack.
  static const app::RunResult result = app::runLesson(page, nullptr, &recording);
  page.showLastScreen(result.screen);
  if (result.failure) {
    // stderr goes to the console.
    std::fprintf(stderr, "%s\n(%s)\n", result.failure->errorBox.c_str(), result.failure->reason.c_str());
    page.showError(result.failure->errorBox);
  } else {
    page.showEnded();
  }
  return result.exitCode;
}
