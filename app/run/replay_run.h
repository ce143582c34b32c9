#pragma once
// A recording played on a person's screen (the window, the page), as both
// hosts do it: each jump back ends the run, and the recording, read anew
// from its start, plays again at full speed up to where the jump went.
#include <functional>
#include <memory>

#include "app/run/lesson_run.h"
#include "session/backend.h"
#include "session/replay.h"

namespace app {

struct ReplayRun {
  // Of the last run; on the heap, as its screen is too large for the page's stack.
  std::unique_ptr<RunResult> result;
  std::unique_ptr<session::Replay> replay;  // that played it
};

// Plays `first`; `reopen` reads the same recording from its start again
// (nothing if it no longer can). A run that ends well calls `ended` with its
// replay, then keeps the last screen on show until the backend is closed or
// a jump goes back. A run that failed returns at once, for the host to say
// so. `log` hears every run.
ReplayRun playReplay(session::Backend& backend, std::unique_ptr<session::Replay> first,
                     const std::function<std::unique_ptr<session::Replay>()>& reopen,
                     const std::function<void(const session::Replay&)>& ended,
                     runtime::OperationLog* log = nullptr);

}  // namespace app
