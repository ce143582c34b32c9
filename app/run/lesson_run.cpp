#include "app/run/lesson_run.h"

#include <memory>
#include <optional>

#include "app/run/echoed_events.h"

namespace app {

RunResult runLesson(runtime::Platform& platform, runtime::OperationLog* log, runtime::InputRecorder* recorder) {
  lesson::Lesson lesson;
  return runLesson(lesson, platform, log, recorder);
}

RunResult runLesson(lesson::Lesson& lesson, runtime::Platform& platform, runtime::OperationLog* log,
                    runtime::InputRecorder* recorder) {
  // On the heap: its screen is too large for a small stack (the page's).
  const auto runtime = std::make_unique<runtime::Runtime>(platform, log, recorder);
  // The lesson's observer hears the passes the runtime repeats, too; the
  // lesson is given back its own observer however the run ends.
  struct GivenBack {
    lesson::Lesson& lesson;
    lesson::LessonEvents* const heard;
    ~GivenBack() { lesson.events = heard; }
  } givenBack{lesson, lesson.events};
  std::optional<EchoedEvents> echoed;
  if (givenBack.heard) {
    lesson.events = &echoed.emplace(*givenBack.heard);
    runtime->observePasses(&*echoed);
  }
  // The result is made once the run is over: a screen cleared before it
  // would be work before the lesson's first frame.
  const int exitCode = runtime->run([&] { lesson.BAS_MAIN(); });
  return RunResult{exitCode, runtime->now(), runtime->failure(), runtime->screen(), runtime->passCounts()};
}

}  // namespace app
