#include "app/files/writer_thread.h"

#include <unistd.h>

#include <cerrno>

namespace app {
namespace {

// 0, or the errno of the write that failed; EIO for a write that took
// nothing without saying why. `done` counts the bytes written.
int pwriteAll(int fd, const std::string& bytes, off_t at, std::size_t& done) {
  for (done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += std::size_t(n);
  }
  return 0;
}

}  // namespace

WriterThread::WriterThread(int fd, off_t from) : fd_(fd), written_(from), queued_(from) {
#ifndef __EMSCRIPTEN__
  thread_ = std::thread([this] { run(); });
#endif
}

WriterThread::~WriterThread() { finish(); }

void WriterThread::queue(std::string_view bytes, runtime::Micros at) {
  std::unique_lock lock(mutex_);
  if (failure_ || finishing_) return;
  if (pending_.empty()) dueAt_ = std::chrono::steady_clock::now() + kWriteDelay;
  pending_ += bytes;
  pieces_.push_back({pending_.size(), at});
  queued_ += off_t(bytes.size());
#ifdef __EMSCRIPTEN__
  writePending(lock);
#else
  if (pending_.size() == bytes.size()) wake_.notify_one();
#endif
}

std::optional<WriterThread::Failure> WriterThread::failure() {
  const std::lock_guard lock(mutex_);
  return failure_;
}

std::optional<WriterThread::Failure> WriterThread::finish() {
  std::unique_lock lock(mutex_);
  finishing_ = true;
  wake_.notify_one();
  lock.unlock();
  if (thread_.joinable()) thread_.join();
  lock.lock();
  writePending(lock);  // what the thread left, where it did not run
  return failure_;
}

// Sleeps until something is queued, then until it is due (or the end
// comes), and writes all that waits by then in one go.
void WriterThread::run() {
  std::unique_lock lock(mutex_);
  while (!finishing_ && !failure_) {
    wake_.wait(lock, [this] { return finishing_ || !pending_.empty(); });
    wake_.wait_until(lock, dueAt_, [this] { return finishing_; });
    writePending(lock);
  }
}

void WriterThread::writePending(std::unique_lock<std::mutex>& lock) {
  if (pending_.empty() || failure_) return;
  std::string bytes;
  std::vector<Piece> pieces;
  bytes.swap(pending_);
  pieces.swap(pieces_);
  lock.unlock();
  std::size_t done = 0;
  const int error = pwriteAll(fd_, bytes, written_, done);
  // Only whole pieces count: the file goes back to their end.
  std::size_t whole = 0;
  while (whole < pieces.size() && pieces[whole].end <= done) ++whole;
  if (whole) written_ += off_t(pieces[whole - 1].end);
  lock.lock();
  if (error) failure_ = Failure{error, pieces[whole].at};
}

}  // namespace app
