#pragma once
// One run of the lesson on a platform, as the host and the tests start it.
#include <optional>

#include "lesson/lesson.h"
#include "session/key_pointer.h"
#include "runtime/input_recorder.h"
#include "runtime/operation_log.h"
#include "runtime/platform.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace app {

// The lesson's menu bar, where the digit keys click.
inline constexpr session::MenuCells kLessonMenu{lesson::kMenuCellWidth, lesson::kMenuItems, 0, lesson::kMenuBarHeight};

struct RunResult {
  int exitCode = 0;
  runtime::Micros endedAt = 0;  // the lesson clock when the run ended
  std::optional<runtime::Runtime::Failure> failure;
  runtime::Screen screen;  // as the run left it
  runtime::Runtime::PassCounts passes;
};

RunResult runLesson(runtime::Platform& platform, runtime::OperationLog* log = nullptr,
                    runtime::InputRecorder* recorder = nullptr);
// The same with a lesson of the caller's, whose state `log` may look at as
// the operations come.
RunResult runLesson(lesson::Lesson& lesson, runtime::Platform& platform, runtime::OperationLog* log = nullptr,
                    runtime::InputRecorder* recorder = nullptr);

}  // namespace app
