#pragma once
// One session's recording as the server has stored it, growing, for the live
// replay on its own thread: the bytes acknowledged so far (whole lines), and
// how far the pupil's lesson is known to have gone, which is how far the
// replay may run. All of it may be fed from any thread.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "runtime/clock.h"

namespace live {

class LiveFeed {
 public:
  // The stored bytes [offset, offset + size): what goes on from what the feed
  // has is taken, anything else is left (it is there already, or a gap).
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
  long long lines_ = 0;
  long steps_ = 0;
  runtime::Micros clock_ = 0;
  runtime::Micros lastLineAt_ = 0;
  bool closed_ = false;  // its close line is in: nothing follows
  bool stopped_ = false;
};

}  // namespace live
