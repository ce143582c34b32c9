#include "app/run/lesson_run.h"

#include <memory>

namespace app {

RunResult runLesson(runtime::Platform& platform, runtime::OperationLog* log, runtime::InputRecorder* recorder) {
  lesson::Lesson lesson;
  return runLesson(lesson, platform, log, recorder);
}

RunResult runLesson(lesson::Lesson& lesson, runtime::Platform& platform, runtime::OperationLog* log,
                    runtime::InputRecorder* recorder) {
  // On the heap: its screen is too large for a small stack (the page's).
  const auto runtime = std::make_unique<runtime::Runtime>(platform, log, recorder);
  RunResult result;
  result.exitCode = runtime->run([&] { lesson.BAS_MAIN(); });
  result.endedAt = runtime->now();
  result.failure = runtime->failure();
  result.screen = runtime->screen();
  return result;
}

}  // namespace app
