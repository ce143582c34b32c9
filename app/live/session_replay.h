#pragma once
// One pupil's session replayed live, on a thread of its own: the headless
// player on the session's feed (live_player.h), with the class report's
// facts gathered as it goes. What the teacher's view asks for is kept apart
// under a lock, taken where the run hands it over: the last finished frame
// with a generation that grows at each new one, the report's row of the
// facts so far, the probe points, the pointer the lesson was last given.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/class_report/report_row.h"
#include "app/live/live_feed.h"
#include "app/live/live_player.h"
#include "runtime/screen.h"

namespace app {
struct PupilFacts;
}

namespace live {

class SessionReplay final : private ReplayWatcher {
 public:
  // `changed` is called on the replay's thread whenever the frame or the
  // facts moved on.
  SessionReplay(std::string pupil, std::function<void()> changed);
  // Stops the run and waits for its thread.
  ~SessionReplay() override;
  SessionReplay(const SessionReplay&) = delete;
  SessionReplay& operator=(const SessionReplay&) = delete;

  LiveFeed& feed() { return feed_; }
  const LiveFeed& feed() const { return feed_; }

  std::uint64_t generation() const;
  // The last frame into `into`; returns its generation.
  std::uint64_t copyScreen(runtime::Screen& into) const;
  app::ReportRow row() const;
  // Grows whenever the probe points do.
  std::uint64_t probesSerial() const;
  std::vector<std::uint8_t> probes() const;
  runtime::PointerState pointer() const;
  // The run is over: at the session's close (all of it shown), or at a fault.
  bool ended() const;
  // How many times the run started again from the session's start.
  int restarts() const { return restarts_; }

 private:
  void run();
  // One run from the session's start; false when it must start again.
  bool runOnce();
  void frame(const runtime::Screen& screen) override;
  void atRest(const runtime::PointerState& pointer) override;
  void publishFacts(const runtime::PointerState& pointer);

  const std::string pupil_;
  const std::function<void()> changed_;
  LiveFeed feed_;

  // The run's own, on its thread.
  app::PupilFacts* facts_ = nullptr;
  std::atomic<std::uint64_t> events_{0};  // the lesson's events so far in this run
  std::uint64_t publishedEvents_ = ~std::uint64_t{0};

  mutable std::mutex mutex_;
  runtime::Screen screen_;
  std::uint64_t generation_ = 0;
  app::ReportRow row_;
  std::vector<std::uint8_t> probes_;
  std::uint64_t probesSerial_ = 0;
  runtime::PointerState pointer_{};
  bool ended_ = false;
  std::atomic<int> restarts_{0};

  std::thread thread_;
};

}  // namespace live
