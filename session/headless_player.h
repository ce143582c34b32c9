#pragma once
// The headless player: the lesson with no window, on the lesson clock alone,
// fed by a script. A minute of lesson runs in a fraction of a second, and a
// run is the same on every machine. The script is read as the lesson clock
// reaches its lines, so a long one costs no memory.
#include <memory>
#include <optional>

#include "session/script.h"
#include "runtime/platform.h"

namespace session {

class HeadlessPlayer : public runtime::Platform {
 public:
  // `source` should hold a script already found good: a fault found while
  // playing ends the run, and error() tells it.
  HeadlessPlayer(std::unique_ptr<ScriptSource> source, std::string name)
      : source_(std::move(source)), reader_(std::make_unique<ScriptReader>(*source_, std::move(name))),
        next_(reader_->readStep()) {}

  bool sync(runtime::Micros now, const runtime::Screen&, runtime::Pointer& pointer) override {
    while (next_ && next_->at <= now) {
      pointer.push(next_->pointer);
      next_ = reader_->readStep();
    }
    if (next_) return true;
    return reader_->error().empty() && now < reader_->closeAt();
  }
  // The next step's time, or the close; a sync before it does nothing.
  runtime::Micros quietUntil(runtime::Micros now) override {
    if (next_) return next_->at;
    return reader_->error().empty() ? reader_->closeAt() : now;
  }
  void beep() override {}
  void showLastScreen(const runtime::Screen&) override {}
  void showError(std::string_view) override {}

  const std::string& error() const { return reader_->error(); }

 private:
  std::unique_ptr<ScriptSource> source_;
  std::unique_ptr<ScriptReader> reader_;
  std::optional<ScriptStep> next_;
};

}  // namespace session
