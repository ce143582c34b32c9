// The window's recordings folder: a session finds a name whatever is in the
// way, the sessions that killed runs left open are closed by the next run
// (and none that is still running), the folder's mode is the program's only
// where the program made it, and a session past 12 hours is recorded up to
// them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/files/recording_place.h"
#include "recording/file_name.h"
#include "session/script.h"

namespace {

namespace fs = std::filesystem;

constexpr std::time_t kStart = 1798072812;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class RecordingPlace : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("recording_place_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(dir_);
  }
  fs::path folder() const { return dir_ / "equidistant" / "recordings"; }
  fs::path named(int counter) const { return folder() / recording::recordingFileName(kStart, "q", counter); }
  std::unique_ptr<app::RecordingFile> start(std::vector<std::string>& closedLeft) {
    std::string error;
    auto file = app::createInRecordingFolder(kStart, header_, error, closedLeft);
    EXPECT_TRUE(file) << error;
    return file;
  }
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  fs::path dir_;
  const recording::RecordingHeader header_{"q", "2026-12-24T09:40:12+09:00", "1.0.0", "0123456789abcdef"};
};

TEST_F(RecordingPlace, ASessionTakesTheNextCounterAfterAnythingInTheWay) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> plant;  // at the first name
    int counter;
  } cases[] = {
      {"a link to nothing", [](const fs::path& at) { fs::create_symlink("/nonexistent", at); }, 2},
      {"a link to nothing as the open file",
       [](const fs::path& at) { fs::create_symlink("/nonexistent", at.string() + ".partial"); }, 2},
      {"a link to itself", [](const fs::path& at) { fs::create_symlink(at.filename(), at); }, 2},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, 2},
      {"a file", [](const fs::path& at) { write(at, "kept\n"); }, 2},
      {"links to nothing at the first two names",
       [&](const fs::path& at) {
         fs::create_symlink("/nonexistent", at);
         fs::create_symlink("/nonexistent", named(2));
       },
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder());
    fs::create_directories(folder());
    c.plant(named(1));
    std::vector<std::string> closedLeft;
    auto file = start(closedLeft);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name(), named(c.counter).string());
    EXPECT_TRUE(fs::is_regular_file(named(c.counter).string() + ".partial"));
  }
  EXPECT_TRUE(fs::is_symlink(named(1)));  // what was in the way stays as it was
}

// Three sessions an earlier run left: one killed with a line cut in half,
// one whose run goes on (here, in this process), one with nothing yet.
TEST_F(RecordingPlace, TheNextRunClosesWhatAKilledRunLeftAndNothingStillRunning) {
  fs::create_directories(folder());
  const fs::path killed = folder() / "killed.txt";
  write(killed.string() + ".partial", "# equidistant recording\n100 300 311 1\n200 300 311 0\n300 31");
  std::string error;
  auto running = app::RecordingFile::create((folder() / "running.txt").string(), header_, error);
  ASSERT_TRUE(running) << error;
  write(folder() / "empty.txt.partial", "");
  const fs::path taken = folder() / "taken.txt";
  write(taken, "another\n");
  write(taken.string() + ".partial", "# equidistant recording\n100 1 1 0\n");

  std::vector<std::string> closedLeft;
  auto file = start(closedLeft);
  EXPECT_EQ(readAll(killed), "# equidistant recording\n100 300 311 1\n200 300 311 0\n");
  EXPECT_FALSE(fs::exists(killed.string() + ".partial"));
  EXPECT_TRUE(session::parseScript(readAll(killed), "k").error.empty());
  EXPECT_TRUE(fs::exists(folder() / "running.txt.partial"));
  EXPECT_FALSE(fs::exists(folder() / "running.txt"));
  EXPECT_TRUE(fs::exists(folder() / "empty.txt.partial"));
  EXPECT_EQ(readAll(taken), "another\n");
  std::sort(closedLeft.begin(), closedLeft.end());
  EXPECT_EQ(closedLeft, (std::vector<std::string>{
                            taken.string() + ".partial was left open by a run that ended abruptly, and cannot be "
                                             "named " + taken.string() + " (File exists)",
                            "a session left open by a run that ended abruptly is closed as it stood, in " +
                                killed.string(),
                        }));
  EXPECT_EQ(running->finish(), "");
  EXPECT_TRUE(fs::exists(folder() / "running.txt"));
}

// A shared class folder linked in as the recordings folder keeps its group
// and setgid bits; a folder the program makes is for the user alone.
TEST_F(RecordingPlace, OnlyAFolderTheProgramMakesGetsItsMode) {
  std::vector<std::string> closedLeft;
  start(closedLeft);
  EXPECT_EQ(fs::status(folder()).permissions(), fs::perms::owner_all);

  fs::remove_all(dir_ / "equidistant");
  const fs::path shared = dir_ / "class-folder";
  fs::create_directories(shared);
  ::chmod(shared.c_str(), 02775);
  fs::create_directories(dir_ / "equidistant");
  fs::create_directory_symlink(shared, folder());
  start(closedLeft);
  struct stat mode;
  ASSERT_EQ(::stat(shared.c_str(), &mode), 0);
  EXPECT_EQ(mode.st_mode & 07777, 02775u);
}

// A window left open past 12 hours: its recording closes there, is named,
// and replays; what came after is not recorded, and that is told.
TEST_F(RecordingPlace, ASessionPastTwelveHoursIsRecordedUpToThem) {
  std::vector<std::string> closedLeft;
  auto file = start(closedLeft);
  std::string told, why;
  file->onStop([&](const std::string& message, const std::string& shortly) {
    told = message;
    why = shortly;
  });
  constexpr runtime::Micros kHour = 3'600'000'000;
  file->pointerPushed(kHour, {300, 311, 1});
  file->pointerPushed(13 * kHour, {300, 311, 0});
  file->ended(14 * kHour);
  EXPECT_EQ(told, "the recording stopped at 12 hours of lesson, the longest a recording holds; what was recorded "
                  "until then is in " + named(1).string());
  EXPECT_EQ(why, "12 hours");
  const std::string recorded = readAll(named(1));
  EXPECT_TRUE(recorded.ends_with("\n3600000 300 311 1\n43200000 close\n")) << recorded;
  EXPECT_EQ(session::parseScript(recorded, "r").error, "");
  EXPECT_EQ(file->finish(), "");
}

}  // namespace
