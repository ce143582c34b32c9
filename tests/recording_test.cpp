// A recording, played by the headless player, gives back the very run that
// was recorded, even when the recorded platform delivered its input at times
// of its own choosing (as a window does), and ended it at any check.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/files/recording_file.h"
#include "tests/lesson_harness.h"

namespace {

const recording::RecordingHeader kHeader{"pupil", "2026-12-24T09:40:12+09:00", "1.0.0", "0123456789abcdef"};

namespace fs = std::filesystem;
using testing_support::play;
using testing_support::sameScreen;

// Delivers a script's states late, a different number of checks for each
// step (several then arrive in one sync, as a window's drained event queue
// does), and closes the window a little after the script's close.
class LatePlatform final : public runtime::Platform {
 public:
  explicit LatePlatform(session::Script script) : script_(std::move(script)) {}
  bool sync(runtime::Micros now, const runtime::Screen&, runtime::Pointer& pointer) override {
    while (next_ < script_.steps.size() && script_.steps[next_].at + lateness(next_) <= now)
      pointer.push(script_.steps[next_++].pointer);
    return now < script_.closeAt + 625;
  }
  void beep() override {}
  void showLastScreen(const runtime::Screen&) override {}
  void showError(std::string_view) override {}

 private:
  static runtime::Micros lateness(std::size_t step) { return runtime::Micros(step * 7919 % 13) * 375; }
  session::Script script_;
  std::size_t next_ = 0;
};

// Where two traces part, or "" when they are the same.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream ia(a), ib(b);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = bool(std::getline(ia, la)), moreB = bool(std::getline(ib, lb));
    if (!moreA && !moreB) return "";
    if (moreA != moreB || la != lb)
      return "line " + std::to_string(line) + ": '" + (moreA ? la : "(end)") + "' vs '" + (moreB ? lb : "(end)") + "'";
  }
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Recording, PlaysBackTheRunThatWasRecorded) {
  struct Case {
    const char* name;
    const char* session;
  } cases[] = {
      // Lines and circles, a click, a drag, an erase, then A moving when the
      // window closes.
      {"closed while A moves",
       "100 168 5 1\n150 168 5 0\n700 200 218 1\n760 200 218 0\n1300 150 250 1\n1310 160 255 1\n1320 172 262 1\n"
       "1340 190 270 1\n1360 190 270 0\n1900 400 300 2\n1950 400 300 0\n2500 312 5 1\n2560 312 5 0\n3917 close\n"},
      // Lines and circles, closed in the middle of a drag.
      {"closed during a drag", "100 168 5 1\n150 168 5 0\n700 200 218 1\n710 210 220 1\n720 220 224 1\n"
                               "730 230 228 1\n740 240 232 1\n745 close\n"},
      // The bisectors, the centre point, then item 10.
      {"item 10", "100 264 5 1\n150 264 5 0\n1000 300 311 1\n1050 300 311 0\n1600 456 5 1\n1650 456 5 0\n"},
  };
  const fs::path dir = fs::temp_directory_path() / ("equidistant-recording-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const auto& c : cases) {
    const fs::path file = dir / "session.txt";
    fs::remove(file);
    std::string error;
    auto recording = app::RecordingFile::create(file.string(), kHeader, error);
    ASSERT_TRUE(recording) << error;
    const session::ParsedScript session = session::parseScript(c.session, "session");
    ASSERT_EQ(session.error, "");
    LatePlatform window(session.script);
    std::ostringstream recordedTrace;
    app::Trace log(recordedTrace);
    const app::RunResult recorded = app::runLesson(window, &log, recording.get());
    ASSERT_EQ(recording->finish(), "");
    EXPECT_FALSE(fs::exists(dir / "session.txt.partial"));

    const auto replayed = play(readFile(file));
    EXPECT_EQ(recording::parseRecordingHeader(readFile(file))->pupil, kHeader.pupil);
    EXPECT_EQ(firstDifference(replayed.trace, recordedTrace.str()), "") << c.name;
    EXPECT_TRUE(sameScreen(replayed.result.screen, recorded.screen)) << c.name;
    EXPECT_EQ(replayed.result.exitCode, recorded.exitCode) << c.name;
  }
  fs::remove_all(dir);
}

// The lines reach the file while the run goes on, without its end: what a
// killed run leaves holds them; and at the end the file holds them all, in
// order, byte for byte, with the close.
TEST(Recording, ReachesItsFileWhileTheRunGoesOn) {
  const fs::path dir = fs::temp_directory_path() / ("equidistant-writes-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string error;
  auto recording = app::RecordingFile::create((dir / "s.txt").string(), kHeader, error);
  ASSERT_TRUE(recording) << error;
  std::string lines;
  for (int i = 1; i <= 40; ++i) {
    const session::ScriptStep step{i * 8'000, {std::int16_t(100 + i), 300, std::uint8_t(i > 30)}};
    recording->pointerPushed(step.at, step.pointer);
    lines += session::formatScriptLine(step) + '\n';
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!readFile(dir / "s.txt.partial").ends_with(lines) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(readFile(dir / "s.txt.partial").ends_with(lines)) << "the lines never reached the file";
  recording->ended(400'000);
  ASSERT_EQ(recording->finish(), "");
  EXPECT_EQ(readFile(dir / "s.txt"), recording::formatRecordingHeader(kHeader) + lines + "400 close\n");
  fs::remove_all(dir);
}

// A recording never replaces a file, and a crash's leftover is kept.
TEST(Recording, RefusesExistingFiles) {
  const fs::path dir = fs::temp_directory_path() / ("equidistant-refuse-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string error;
  std::ofstream(dir / "kept.txt") << "a pupil's session\n";
  EXPECT_FALSE(app::RecordingFile::create((dir / "kept.txt").string(), kHeader, error));
  EXPECT_NE(error.find("exists already"), std::string::npos) << error;
  std::ofstream(dir / "left.txt.partial") << "1 2 3 0\n";
  EXPECT_FALSE(app::RecordingFile::create((dir / "left.txt").string(), kHeader, error));
  EXPECT_NE(error.find("left.txt.partial exists already"), std::string::npos) << error;
  EXPECT_FALSE(app::RecordingFile::create((dir / "no-such-folder" / "x.txt").string(), kHeader, error));
  EXPECT_NE(error.find("cannot write the recording"), std::string::npos) << error;

  // Named meanwhile by someone else: the recording stays in its .partial.
  auto recording = app::RecordingFile::create((dir / "late.txt").string(), kHeader, error);
  ASSERT_TRUE(recording);
  recording->ended(1000);
  std::ofstream(dir / "late.txt") << "someone else's\n";
  EXPECT_NE(recording->finish().find("it is kept in"), std::string::npos);
  EXPECT_EQ(readFile(dir / "late.txt"), "someone else's\n");
  EXPECT_NE(readFile(dir / "late.txt.partial").find("1 close\n"), std::string::npos);
  EXPECT_EQ(readFile(dir / "kept.txt"), "a pupil's session\n");
  fs::remove_all(dir);
}

}  // namespace
