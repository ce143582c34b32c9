// equidistant in the browser: runs the lesson on the web page and tells the
// page how it ended. There is no command line; the page is the whole host.
#include <cstdio>

#include "app/lesson_run.h"
#include "platform/browser.h"

int main() {
  platform::BrowserPage page;
  // Static: the result holds a copy of the screen, too large for the stack.
  static const app::RunResult result = app::runLesson(page);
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
