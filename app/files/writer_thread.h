#pragma once
// Writes a file on a thread of its own, so that a slow disk (a USB stick)
// never holds up the caller: what is queued goes out in one write at most
// kWriteDelay after it came, from a given offset on, piece after piece (a
// recording's lines). A write that fails ends the writing, with the pieces
// written whole counted; the caller learns of it at its next call and
// decides what the file keeps. (The build for Node, which has no threads,
// writes each piece at once.)
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/clock.h"

namespace app {

inline constexpr std::chrono::milliseconds kWriteDelay{100};

class WriterThread {
 public:
  // Writes to `fd` from offset `from` on; the descriptor stays the caller's.
  WriterThread(int fd, off_t from);
  ~WriterThread();
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // A write that failed: its errno, and the time the caller gave with the
  // first piece it did not write whole.
  struct Failure {
    int error;
    runtime::Micros at;
  };

  // Queues `bytes` to follow what was queued before; `at` is the caller's
  // time for them. Nothing once a write failed.
  void queue(std::string_view bytes, runtime::Micros at);
  // The failure, if a write failed.
  std::optional<Failure> failure();
  // Writes what is queued, and ends the thread; returns the failure, if a
  // write failed. Nothing is written after it.
  std::optional<Failure> finish();
  // Where the pieces written whole end, from the start of the file; a
  // signal handler may read it.
  off_t written() const { return written_; }
  // Where the bytes queued end.
  off_t queued() const { return queued_; }

 private:
  void run();
  // Writes what waits, with the lock held as it comes and given up meanwhile.
  void writePending(std::unique_lock<std::mutex>& lock);

  const int fd_;
  std::atomic<off_t> written_;
  off_t queued_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // Under mutex_:
  std::string pending_;  // queued, not written
  struct Piece {
    std::size_t end;  // in pending_
    runtime::Micros at;
  };
  std::vector<Piece> pieces_;  // of pending_
  std::chrono::steady_clock::time_point dueAt_;  // when it is to go out
  std::optional<Failure> failure_;
  bool finishing_ = false;
  std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace app
