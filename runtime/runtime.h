#pragma once
// The runtime: the state behind the lesson's operations (screen, pointer,
// clock, data list) on top of one platform. The operations themselves are the
// free functions of ops.h, which act on the runtime of the current run.
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "runtime/clock.h"
#include "runtime/data_list.h"
#include "runtime/input_recorder.h"
#include "runtime/logged_pass.h"
#include "runtime/operation_log.h"
#include "runtime/pass_observer.h"
#include "runtime/platform.h"
#include "runtime/pointer.h"
#include "runtime/screen.h"

namespace runtime {

class Runtime {
 public:
  // `log`, if given, hears of every operation that draws, prints, sounds or
  // pauses; `recorder`, if given, of the input the lesson receives.
  explicit Runtime(Platform& platform, OperationLog* log = nullptr, InputRecorder* recorder = nullptr)
      : platform_(platform), log_(log), recorder_(recorder) {
    pointer_.record(recorder);
  }
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs `lesson` with this runtime current, until it ends. Returns the exit
  // code: 0 after END or a closed window, 1 after a runtime error, which
  // failure() then describes.
  int run(const std::function<void()>& lesson);

  struct Failure {
    std::string errorBox;  // the error box's text
    std::string reason;    // what went wrong, for stderr
  };
  const std::optional<Failure>& failure() const { return failure_; }

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Pointer& pointer() { return pointer_; }
  DataList& dataList() { return dataList_; }
  Platform& platform() { return platform_; }
  // `observer`, if set, hears where each pass of the lesson's loop begins
  // and how often one was repeated without running.
  void observePasses(PassObserver* observer) { passObserver_ = observer; }
  Micros now() const { return now_; }

  // The event check before a statement: charges the check's cost, marks the
  // screen finished once it has not changed for a while or has been
  // unfinished too long, and lets the platform catch up. Ends the run if the
  // window closed.
  void check();
  // The event check where the lesson has done drawing (before a read of the
  // buttons, in a loop that only counts): the screen is marked finished first.
  void checkAfterDrawing();
  // Lets `units` pause units pass; the screen is finished when the lesson
  // pauses.
  void pause(int units);
  void setTextColour(int colour) { textColour_ = colour; }
  void locate(int column, int row) {
    column_ = column;
    row_ = row;
  }
  void print(std::string_view text);
  bool logging() const { return log_ != nullptr; }
  // Hands an operation to the operation log, which must be there.
  void logOperation(std::string_view operation, std::span<const Argument> arguments);
  // A statement ran whose effect the screen, the cursor and the colours do
  // not show (it paused, ended the run, or set up or read the lesson's
  // data): the pass it ran in is not repeated without running.
  void noteUnrepeatable() { ++unrepeatable_; }
  // Starts a beep on the platform.
  void beep();
  // At the top of the lesson's loop. A pass that left everything as it found
  // it runs the same again until an input comes, so the passes that end
  // before the platform's next due time are not run: the clock moves on by
  // whole passes, and the platform, the log and the pass observer hear them,
  // as if they had.
  void skipRepeatedPasses();
  // The passes of the lesson's loop so far: those that ran, and those the
  // runtime repeated without running them.
  struct PassCounts {
    std::uint64_t ran = 0, repeated = 0;
  };
  const PassCounts& passCounts() const { return passCounts_; }

  static Runtime& current();

 private:
  // What a pass of the lesson's loop reads and writes, at its top (see
  // repeated_passes.cpp).
  struct PassMark {
    Micros at = 0;
    std::uint64_t realChanges = 0;
    std::uint64_t unrepeatable = 0;
    std::uint64_t generation = 0;
    bool finished = false;
    int textColour = 0, column = 0, row = 0;
    Pointer::Mark pointer;
    // The frame marks (finishSettledScreen) while the screen is unfinished:
    // how long since it became so and since a change was last seen, and the
    // changes since then.
    bool unfinished = false;
    Micros sinceUnfinished = 0, sinceChanged = 0;
    std::uint64_t unseenChanges = 0;
    // Whether the pass from `before` to this mark left all as it found it
    // but the screen, which it may have changed and changed back.
    bool repeatsButScreen(const PassMark& before) const;
  };
  // A call to the platform within a pass, a sync or a beep, and how much the
  // pass observer had heard by then.
  struct PassCall {
    Micros at;
    std::uint64_t generation;
    bool finished;
    std::size_t heard;
    bool beep;
  };
  PassMark markPass() const;
  bool redrawnAsBefore(const PassMark& before, const PassMark& mark) const;
  // `still`: the screen stayed finished and unchanged all through the pass,
  // and nothing sounded.
  void repeatPasses(const PassMark& before, const PassMark& mark, Micros passes, bool still);
  void keepTopScreen();
  void sync();
  // The syncs of a pass, noted for its repeats.
  void passSync();
  void notePassCall(bool beep);
  void finishSettledScreen();

  Platform& platform_;
  OperationLog* log_;
  InputRecorder* recorder_;
  Screen screen_;
  Pointer pointer_;
  DataList dataList_;
  Micros now_ = 0;
  // What finishSettledScreen() saw: the generation at the last check, when
  // it last moved, and since when the screen has been unfinished.
  std::uint64_t seenGeneration_ = 0;
  Micros changedAt_ = 0;
  bool unfinished_ = false;
  Micros unfinishedSince_ = 0;
  int textColour_ = 7;
  int column_ = 0;
  int row_ = 0;
  std::optional<Failure> failure_;
  std::optional<Micros> closedAt_;  // when the platform closed the run
  std::uint64_t unrepeatable_ = 0;
  std::optional<PassMark> lastPass_;  // at the top of the pass under way
  LoggedPass loggedPass_;             // what the pass under way logged
  std::vector<PassCall> passCalls_;   // the platform's calls in the pass under way
  // The screen at the top of a pass (at topScreenAt_), to tell a pass that
  // changed it and changed it back. It is kept up and compared only by the
  // rows the screen changed since topMark_: the others are as they were.
  std::unique_ptr<Screen> topScreen_;
  Screen::ChangeMark topMark_;
  Micros topScreenAt_ = -1;
  PassObserver* passObserver_ = nullptr;
  PassCounts passCounts_;
};

}  // namespace runtime
