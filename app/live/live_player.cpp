/*
 * Runs a lesson from a feed that is still growing. sync hands over the steps due by `now`, then
 * lets the lesson go on or blocks until the feed knows more; quietUntil tells how far the lesson
 * may go before the next sync matters. Both compare read_ with the feed's steps() to see whether a
 * line is waiting.
 */
#include "app/live/live_player.h"

namespace live {

long LivePlayer::FeedSource::read(char* into, std::size_t size) {
  const std::size_t n = feed_.read(at_, into, size);
  at_ += n;
  return long(n);
}

bool LivePlayer::sync(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) {
  if (screen.finished() && screen.generation() != shown_) {
    shown_ = screen.generation();
    watcher_.frame(screen);
  }
  while (true) {
    while (next_ && next_->at <= now) {
      pointer.push(next_->pointer);
      pushed_ = next_->pointer;
      next_.reset();
    }
    // A line is read only when one is in, so the reader never waits.
    if (!next_ && !ended_ && read_ < feed_.steps()) {
      next_ = reader_.readStep();
      ++read_;
      ended_ = !next_;
      // If the run was let past 500 and a line at 480 or 500 then comes in, its moment is gone.
      if (next_ && next_->at <= promised_) {
        diverged_ = true;
        return false;
      }
      continue;
    }
    if (next_) return true;
    if (ended_) return reader_.error().empty() && now < reader_.closeAt();
    // At exactly the known time a line may still follow, so the run waits there.
    if (now < feed_.knownBefore()) {
      promised_ = now;
      return true;
    }
    watcher_.atRest(pushed_);
    if (!feed_.waitPast(now, read_)) return false;
  }
}

runtime::Micros LivePlayer::quietUntil(runtime::Micros now) {
  if (next_) return next_->at;
  if (ended_) return reader_.error().empty() ? reader_.closeAt() : now;
  return read_ < feed_.steps() ? now : feed_.knownBefore();
}

}  // namespace live
