// libFuzzer target: a whole run of the lesson on the headless player, from
// any bytes taken as a script. A script that is not good is refused as the
// player refuses it; a good one is played for at most 10 s of lesson clock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/run/lesson_run.h"
#include "runtime/operation_log.h"
#include "session/headless_player.h"
#include "session/script.h"

namespace {

constexpr runtime::Micros kLongestRun = 10'000'000;

// The player, with the window closed once the run is long enough.
class ShortPlayer : public runtime::Platform {
 public:
  explicit ShortPlayer(std::string text) : player_(std::make_unique<session::TextSource>(std::move(text)), "fuzz") {}
  bool sync(runtime::Micros now, const runtime::Screen& screen, runtime::Pointer& pointer) override {
    return now < kLongestRun && player_.sync(now, screen, pointer);
  }
  void beep() override {}
  void showLastScreen(const runtime::Screen&) override {}
  void showError(std::string_view) override {}

 private:
  session::HeadlessPlayer player_;
};

// Hears every operation, as the trace does, and keeps nothing.
class NoLog : public runtime::OperationLog {
  void record(runtime::Micros, std::string_view, std::span<const runtime::Argument>) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!session::parseScript(text, "fuzz").error.empty()) return 0;
  ShortPlayer player(text);
  NoLog log;
  app::runLesson(player, &log);
  return 0;
}
