#pragma once
// One run of the lesson on a platform, as the host and the tests start it.
#include <optional>

#include "runtime/input_recorder.h"
#include "runtime/operation_log.h"
#include "runtime/platform.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace app {

struct RunResult {
  int exitCode = 0;
  std::optional<runtime::Runtime::Failure> failure;
  runtime::Screen screen;  // as the run left it
};

RunResult runLesson(runtime::Platform& platform, runtime::OperationLog* log = nullptr,
                    runtime::InputRecorder* recorder = nullptr);

}  // namespace app
