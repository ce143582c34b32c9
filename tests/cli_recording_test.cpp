// Recordings written by the command: what they hold, when they are refused,
// and how they end when the disk or a file size limit stops them.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli_harness.h"

namespace {

using namespace testing_support;

// The headless player records what a window fed the same input would have,
// with the header; the recording plays back to the same trace.
TEST_F(Cli, TheHeadlessPlayerRecordsWhatTheWindowWould) {
  const std::string script = file("s.txt", "100 300 311 1\n180 300 311 0\n200 264 5 1\n250 264 5 0\n900 close\n");
  const auto recorded =
      run("--headless --input " + script + " --trace " + path("t1.txt") + " --record " + path("r.txt") +
          " --pupil 'Hanako Yamada'");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
  const auto replayed = run("--headless --input " + path("r.txt") + " --trace " + path("t2.txt"));
  ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
  EXPECT_EQ(replayed.out, "");  // made by this very program: no warning
  EXPECT_EQ(readFile(path("t1.txt")), readFile(path("t2.txt")));
  const std::string recording = readFile(path("r.txt"));
  EXPECT_EQ(recording.rfind("# equidistant recording\n# pupil: Hanako Yamada\n", 0), 0u) << recording;
  EXPECT_NE(recording.find("\n900 close\n"), std::string::npos) << recording;
}

// A recording that cannot be written on (a file size limit, a full disk)
// goes back to its last whole line and is named as it stands; the lesson goes
// on, and the recording plays. The small disk is a tmpfs in a mount namespace
// of the test's own, where that is allowed.
TEST_F(Cli, ARecordingCutShortHoldsWholeLinesAndPlays) {
  std::string moves;
  for (int i = 1; i <= 800; ++i)
    moves += std::to_string(i * 7) + ".25 " + std::to_string(i * 37 % 640) + " " + std::to_string(30 + i % 370) + " 0\n";
  const std::string script = file("moves.txt", moves);
  const std::string disk = path("disk");
  fs::create_directories(disk);
  const std::string record = std::string(EQUIDISTANT_BINARY) + " --headless --input " + script + " --record " + disk +
                             "/s.txt";
  struct Case {
    const char* what;
    std::string command;
    const char* reason;
  } cases[] = {
      {"a file size limit", "ulimit -f 4; " + record, "File too large"},
      {"a full tmpfs",
       "{ unshare -rm true 2>/dev/null || exit 77; } && unshare -rm sh -c 'mount -t tmpfs -o size=8k none " + disk +
           " 2>/dev/null || exit 77; " + record + "; status=$?; cp -p " + disk + "/* " + path("kept") + "/ && umount " +
           disk + "; exit $status'",
       "No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path("kept"));
    fs::create_directories(path("kept"));
    const auto o = shell(c.command);
    if (o.exitCode == 77) {
      std::cout << "no tmpfs can be mounted here: " << c.what << " not tried\n";
      continue;
    }
    const std::string kept = fs::exists(disk + "/s.txt") ? disk : path("kept");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.out, "equidistant: the recording stopped: cannot write " + disk + "/s.txt.partial (" + c.reason +
                         "); what was recorded until then is in " + disk + "/s.txt\n");
    EXPECT_FALSE(fs::exists(kept + "/s.txt.partial"));
    const std::string recording = readFile(kept + "/s.txt");
    EXPECT_EQ(recording.rfind("# equidistant recording\n", 0), 0u);
    EXPECT_TRUE(recording.ends_with('\n'));
    EXPECT_GT(recording.size(), 1000u);  // the header, and the moves up to the limit
    const auto replayed = run("--headless --input " + kept + "/s.txt");
    EXPECT_EQ(replayed.exitCode, 0);
    EXPECT_EQ(replayed.out, "");
    fs::remove(disk + "/s.txt");
  }
}

// A signal stops the headless player at once: the outputs under way are not
// written and leave no temporary file, and the recording is closed under its
// name. The script lasts for 12 hours of lesson, so only the signal ends it.
TEST_F(Cli, ASignalLeavesNoTemporaryAndAClosedRecording) {
  // Item 8 moves A on every pass for as long as the lesson runs: busy, unlike
  // a lesson left alone, whose quiet time is skipped.
  const std::string script = file("long.txt", "100 360 10 1\n220 360 10 0\n43200000 close\n");
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
    const std::string name = sigabbrev_np(signal);
    SCOPED_TRACE(name);
    fs::remove(path("r.txt"));
    const pid_t pid = start({"--headless", "--input", script, "--trace", path("t.txt"), "--screenshot", path("s.png"),
                             "--record", path("r.txt")},
                            path("log"));
    // Under way once the release is recorded.
    const bool underWay = waitFor([&] { return readFile(path("r.txt.partial")).ends_with(" 360 10 0\n"); });
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(underWay) << readFile(path("log"));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(readFile(path("log")), "equidistant: stopped by SIG" + name + " before the lesson ended\n"
                                     "equidistant: " + path("t.txt") + " is not written\n"
                                     "equidistant: " + path("s.png") + " is not written\n"
                                     "equidistant: the recording is closed as it stood, in " + path("r.txt") + "\n");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"log", "long.txt", "r.txt"}));
    const auto replayed = run("--headless --input " + path("r.txt"));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out;
  }
}

// A recording made under other rules may replay differently: the window
// refuses it and names both versions; the headless player warns.
TEST_F(Cli, ARecordingOfAnotherVersionIsNamedAsSuch) {
  const std::string old = file("old.txt", "# equidistant recording\n# pupil: A\n# version: 0.9.0\n"
                                          "# fingerprint: 00000000000000aa\n100 300 311 1\n200 close\n");
  const auto replay = run("--replay " + old, "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(replay.exitCode, 2);
  EXPECT_NE(replay.out.find("recorded by equidistant 0.9.0 (fingerprint 00000000000000aa)"), std::string::npos)
      << replay.out;
  EXPECT_NE(replay.out.find("on this equidistant "), std::string::npos) << replay.out;
  const auto headless = run("--headless --input " + old);
  EXPECT_EQ(headless.exitCode, 0);
  EXPECT_NE(headless.out.find("warning"), std::string::npos) << headless.out;
}

// Checked before any window would open, so no display is needed to see it.
TEST_F(Cli, ARecordingNeverReplacesAFile) {
  const std::string kept = file("kept.txt", "a pupil's session\n");
  const auto o = run("--record " + kept, "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.out.find(kept + " exists already"), std::string::npos) << o.out;
  std::ifstream in(kept);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "a pupil's session\n");
  EXPECT_EQ(run("--record " + path("missing/r.txt"), "-u DISPLAY").exitCode, 2);
}

// A bad recording is found before any window would open, as the headless
// player finds it.
TEST_F(Cli, ABadRecordingIsNotReplayed) {
  const std::string bad = file("bad.txt", "100 1 1 1\n50 1 1 0\n");
  const auto o = run("--replay " + bad, "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.out, "equidistant: " + bad + ":2: time 50 is before 100\n");
}

}  // namespace
