#pragma once
// The headless player fed live: the lesson runs on one session's recording
// as the server stores it, up to where the pupil's own lesson is known to
// be, and waits there for more. The plain headless player reads the line
// after the one the lesson is given, which fed live would keep the screen a
// line behind the pupil's; this one lets the lesson run on as far as the
// pupil's clock (or the last line's time) and no further, so that every
// frame it shows is one the pupil's canvas showed.
#include <optional>

#include "app/live/live_feed.h"
#include "runtime/platform.h"
#include "session/script.h"

namespace live {

// Hears what the live replay shows, on its thread.
class ReplayWatcher {
 public:
  virtual ~ReplayWatcher() = default;
  // A finished frame, as a window would show it.
  virtual void frame(const runtime::Screen& screen) = 0;
  // The run has caught up with the pupil and waits; `pointer`: the last
  // state the lesson was given.
  virtual void atRest(const runtime::PointerState& pointer) = 0;
};

class LivePlayer final : public runtime::Platform {
 public:
  LivePlayer(LiveFeed& feed, ReplayWatcher& watcher, const std::string& name)
      : feed_(feed), watcher_(watcher), source_(feed), reader_(source_, name) {}

  bool sync(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override;
  // The next line, the close, or the pupil's clock as far as it is known.
  runtime::Micros quietUntil(runtime::Micros now) override;
  void beep() override {}
  void showLastScreen(const runtime::Screen&) override {}
  void showError(std::string_view) override {}

  // A line came in at a time the run had already gone past (the pupil's
  // clock ran ahead of lines it had not sent): this run no longer shows the
  // pupil's, and must start again.
  bool diverged() const { return diverged_; }
  const std::string& error() const { return reader_.error(); }
  const runtime::PointerState& pointer() const { return pushed_; }

 private:
  class FeedSource final : public session::ScriptSource {
   public:
    explicit FeedSource(LiveFeed& feed) : feed_(feed) {}
    long read(char* into, std::size_t size) override;
    std::string error() const override { return {}; }

   private:
    LiveFeed& feed_;
    std::size_t at_ = 0;
  };

  LiveFeed& feed_;
  ReplayWatcher& watcher_;
  FeedSource source_;
  session::ScriptReader reader_;
  std::optional<session::ScriptStep> next_;
  long read_ = 0;  // step and close lines taken from the feed
  bool ended_ = false;
  bool diverged_ = false;
  runtime::Micros promised_ = -1;  // the run went past this with no line due
  std::uint64_t shown_ = ~std::uint64_t{0};
  runtime::PointerState pushed_{};
};

}  // namespace live
