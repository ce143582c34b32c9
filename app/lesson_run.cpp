/*
 * Runs the lesson's BAS_MAIN inside a Runtime and copies out how it ended, since the Runtime goes
 * with the call.
 */
#include "app/lesson_run.h"

#include "lesson/lesson.h"

namespace app {

RunResult runLesson(runtime::Platform& platform, runtime::OperationLog* log) {
  runtime::Runtime runtime(platform, log);
  lesson::Lesson lesson;
  RunResult result;
  result.exitCode = runtime.run([&] { lesson.BAS_MAIN(); });
  result.failure = runtime.failure();
  result.screen = runtime.screen();
  return result;
}

}  // namespace app
