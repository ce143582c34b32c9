/*
 * Keeps one session's bytes and progress behind one mutex, between the calls that feed it and the
 * replay that reads it. The feeding calls change the state under the lock and notify once it is
 * released; read and waitPast sleep on the condition until their own predicate holds. Lines and
 * steps are counted as their bytes are taken, under the same lock, so a reader sees counts and
 * bytes that agree.
 */
#include "app/live/live_feed.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/live/chunk_check.h"
#include "app/live/protocol.h"
#include "session/script.h"

namespace live {

void LiveFeed::append(long long offset, std::string_view bytes) {
  {
    const std::lock_guard lock(mutex_);
    const long long have = static_cast<long long>(bytes_.size());
    // With 100 bytes held, a chunk of 50 at offset 80 ends at 130: its first 20 bytes are skipped
    // and 30 are fresh. One at 101 would leave a gap, and one of 40 at 60 brings nothing new.
    if (offset > have || offset + static_cast<long long>(bytes.size()) <= have) return;
    const std::string_view fresh = bytes.substr(std::size_t(have - offset));
    if (have + static_cast<long long>(fresh.size()) > kLongestSession) return;
    std::optional<std::string> tail = tailAfterChunk(tail_, have == 0, fresh);
    if (!tail) return;
    // The tail and the bytes change together, after the last check that can refuse, so a refused
    // chunk leaves the feed as it was.
    tail_ = std::move(*tail);
    bytes_ += fresh;
    for (std::size_t start = 0, end; (end = fresh.find('\n', start)) != std::string_view::npos; start = end + 1) {
      ++lines_;
      takeLine(fresh.substr(start, end - start));
    }
  }
  grew_.notify_all();
}

void LiveFeed::takeLine(std::string_view line) {
  if (!session::holdsMoreThanComment(line)) return;
  const session::ParsedScript parsed = session::parseScript(std::string(line) + '\n', "");
  if (!parsed.error.empty()) return;
  ++steps_;
  // A line that parses without a step is taken as the close line.
  if (parsed.script.steps.empty()) {
    closed_ = true;
    lastLineAt_ = parsed.script.closeAt;
  } else {
    lastLineAt_ = parsed.script.steps.front().at;
  }
}

void LiveFeed::noteClock(runtime::Micros at) {
  {
    const std::lock_guard lock(mutex_);
    if (at <= clock_) return;
    clock_ = at;
  }
  grew_.notify_all();
}

void LiveFeed::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  grew_.notify_all();
}

long long LiveFeed::size() const {
  const std::lock_guard lock(mutex_);
  return static_cast<long long>(bytes_.size());
}

long long LiveFeed::lines() const {
  const std::lock_guard lock(mutex_);
  return lines_;
}

std::size_t LiveFeed::read(std::size_t from, char* into, std::size_t size) {
  std::unique_lock lock(mutex_);
  // Once closed, bytes still unread are handed out before the 0; once stopped, they are not.
  grew_.wait(lock, [&] { return stopped_ || closed_ || from < bytes_.size(); });
  if (stopped_ || from >= bytes_.size()) return 0;
  const std::size_t n = std::min(size, bytes_.size() - from);
  std::memcpy(into, bytes_.data() + from, n);
  return n;
}

long LiveFeed::steps() const {
  const std::lock_guard lock(mutex_);
  return steps_;
}

runtime::Micros LiveFeed::knownBefore() const {
  const std::lock_guard lock(mutex_);
  return std::max(clock_, lastLineAt_);
}

bool LiveFeed::waitPast(runtime::Micros now, long steps) {
  std::unique_lock lock(mutex_);
  grew_.wait(lock, [&] { return stopped_ || steps_ > steps || std::max(clock_, lastLineAt_) > now; });
  return !stopped_;
}

bool LiveFeed::closed() const {
  const std::lock_guard lock(mutex_);
  return closed_;
}

bool LiveFeed::stopped() const {
  const std::lock_guard lock(mutex_);
  return stopped_;
}

}  // namespace live
