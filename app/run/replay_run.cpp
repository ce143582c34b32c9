/*
 * Plays a recording in a loop, one live session and one lesson run per pass, until a run fails, no
 * jump back is pending, or the recording cannot be reopened.
 */
#include "app/run/replay_run.h"

#include "session/live_session.h"

namespace app {

ReplayRun playReplay(session::Backend& backend, std::unique_ptr<session::Replay> first,
                     const std::function<std::unique_ptr<session::Replay>()>& reopen,
                     const std::function<void(const session::Replay&)>& ended, runtime::OperationLog* log) {
  ReplayRun run{std::make_unique<RunResult>(), std::move(first)};
  for (;;) {
    session::LiveSession live(backend, kLessonMenu, run.replay.get());
    *run.result = runLesson(live, log);
    if (run.result->failure) return run;
    if (!run.replay->restartAt()) {
      ended(*run.replay);
      live.holdUntilClosed(run.result->screen);
      // Asked again because a jump back can also come while the last screen is held.
      if (!run.replay->restartAt()) return run;
    }
    std::unique_ptr<session::Replay> again = reopen();
    if (!again) return run;
    // Reads the old replay, so it must precede the assignment that destroys it.
    again->resumeFrom(*run.replay);
    run.replay = std::move(again);
  }
}

}  // namespace app
