#pragma once
// One session's recording as the server will hold it, growing, for the live
// replay on its own thread: the bytes the store has taken or will take once
// its commit comes (whole lines, checked by the store's own rules), and how
// far the pupil's lesson is known to have gone, which is how far the replay
// may run. A chunk is fed as it arrives, ahead of its commit, so that the
// teacher sees it as soon as the pupil; it is fed again after the commit,
// which takes what an earlier try left (a resend after a break). All of it
// may be fed from any thread.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "runtime/clock.h"

namespace live {

class LiveFeed {
 public:
  // The session's bytes [offset, offset + size): what goes on from what the
  // feed has is taken when the store takes it too (whole lines that go on
  // from the last ones, within the session's limit); anything else is left
  // (it is there already, a gap, or refused).
  void append(long long offset, std::string_view bytes);
  // The pupil's lesson is at `at`: every line before it has been sent before
  // this was (a line at `at` itself may still follow).
  void noteClock(runtime::Micros at);
  // Wakes the replay for good: it ends its run.
  void stop();

  long long size() const;
  long long lines() const;  // newlines, as the teacher's list counts them

  // For the replay's source: copies up to `size` bytes from `from`, waiting
  // for some while the session is still open; 0 at its end or once stopped.
  std::size_t read(std::size_t from, char* into, std::size_t size);
  // The step and close lines so far.
  long steps() const;
  // Every line before this time is in: the pupil's clock, or the last line's.
  runtime::Micros knownBefore() const;
  // Waits until there are more than `steps` step lines, or lines are known
  // to be in past `now`; false once stopped.
  bool waitPast(runtime::Micros now, long steps);
  bool closed() const;
  bool stopped() const;

 private:
  void takeLine(std::string_view line);

  mutable std::mutex mutex_;
  std::condition_variable grew_;
  std::string bytes_;
  std::string tail_;  // the last step or close line, as the store's check reads on from it
  long long lines_ = 0;
  long steps_ = 0;
  runtime::Micros clock_ = 0;
  runtime::Micros lastLineAt_ = 0;
  bool closed_ = false;  // its close line is in: nothing follows
  bool stopped_ = false;
};

}  // namespace live
