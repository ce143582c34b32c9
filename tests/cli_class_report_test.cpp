// The class report from the command line, at the edges of what it reads and
// writes: every file and folder it could not read is named and the walk goes
// on past them, nothing it is given can make it wait for ever, a class of no
// recordings has its report, and a report appears whole or not at all, with
// what a killed run left removed by the next.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "tests/cli_harness.h"

namespace {

using namespace testing_support;

std::string recordingOf(const std::string& pupil) {
  return "# equidistant recording\n# pupil: " + pupil + "\n100 300 311 1\n200 300 311 0\n1000 close\n";
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A folder or file at mode 000 keeps out any account but root, whom nothing
// keeps out: run as root, the report runs as nobody (setpriv), where that is
// allowed. A link to itself, a link to nothing, a pipe and a device stop
// root too. The report never waits: a run that hangs fails at the deadline.
TEST_F(Cli, TheClassReportNamesEveryFileAndFolderItCouldNotReadAndReadsOnPastThem) {
  const std::string nobody = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  // Where nobody cannot run the build (a root-only tree), root runs it.
  const bool keptOut = shell(nobody + EQUIDISTANT_BINARY + " --version").exitCode == 0;
  if (!keptOut) std::cout << "no other account to run as: the folders at mode 000 are not tried\n";
  const std::string asAnother = keptOut ? nobody : "";
  const fs::path in = dir_ / "class2";
  fs::create_directories(in / "private");
  fs::create_directories(in / "sub");
  fs::create_directories(dir_ / "class3");
  file("class2/aoki.txt", recordingOf("青木"));
  file("class2/sub/zaitsu.txt", recordingOf("財津"));
  file("class2/private/hidden.txt", recordingOf("秘密"));
  file("class2/locked.txt", recordingOf("鍵"));
  fs::create_symlink("loop.txt", in / "loop.txt");
  fs::create_symlink("/nonexistent", in / "dangling.txt");
  ASSERT_EQ(::mkfifo((in / "fifo.txt").c_str(), 0644), 0);
  for (const char* closed : {"class2/private", "class2/locked.txt", "class3"}) ::chmod(path(closed).c_str(), 0);
  fs::create_directories(dir_ / "shared");
  ::chmod(path("shared").c_str(), 0777);

  const auto o = shell("timeout 60 " + asAnother + EQUIDISTANT_BINARY + " --class " + path("shared/out") + " " +
                       in.string() + " " + path("class3") + " /dev/zero");
  for (const char* closed : {"class2/private", "class2/locked.txt", "class3"}) ::chmod(path(closed).c_str(), 0755);
  EXPECT_EQ(o.exitCode, 1) << o.out;
  const struct {
    std::string message;
    bool onlyWhenKeptOut;
  } told[] = {
      {"cannot read " + in.string() + "/loop.txt: Too many levels of symbolic links", false},
      {"cannot read " + in.string() + "/dangling.txt: No such file or directory", false},
      {"cannot read " + in.string() + "/fifo.txt: it is not a regular file (a pipe, a device)", false},
      {"cannot read /dev/zero: it is not a regular file (a pipe, a device)", false},
      {"cannot read the folder " + in.string() + "/private: Permission denied", true},
      {"cannot read " + in.string() + "/locked.txt: Permission denied", true},
      {"cannot read the folder " + path("class3") + ": Permission denied", true},
  };
  const std::string csv = readFile(path("shared/out/class.csv"));
  for (const auto& t : told) {
    if (t.onlyWhenKeptOut && !keptOut) continue;
    EXPECT_NE(o.out.find("equidistant: " + t.message + "\n"), std::string::npos) << t.message << "\n" << o.out;
    EXPECT_NE(csv.find(t.message), std::string::npos) << t.message;
  }
  for (const char* pupil : {"青木", "財津"}) EXPECT_NE(csv.find(pupil), std::string::npos) << pupil;
  EXPECT_NE(readFile(path("shared/out/index.html")).find("財津"), std::string::npos);
}

TEST_F(Cli, AClassReportOfNoRecordingsIsWritten) {
  fs::create_directories(dir_ / "empty");
  const auto o = run("--class " + path("out") + " " + path("empty"));
  EXPECT_EQ(o.exitCode, 0) << o.out;
  EXPECT_EQ(namesIn(dir_ / "out"), (std::vector<std::string>{"class.csv", "class.png", "index.html"}));
}

// A report stopped while it replays leaves the folder as it was: no folder
// when it was new, the old report and the teacher's own file when it was
// there. The next run puts the whole report in place and removes what the
// killed one left, and the temporary file an earlier version left.
TEST_F(Cli, AClassReportAppearsWholeOrNotAtAllAndTheNextRunRemovesWhatAKilledOneLeft) {
  // 12 hours of lesson to replay with A moving on every pass: busy, unlike a
  // lesson left alone, whose quiet time is skipped through at once.
  const std::string slow = file("slow.txt", "100 360 10 1\n220 360 10 0\n43200000 close\n");
  const std::string quick = file("quick.txt", recordingOf("速水"));
  const struct {
    const char* what;
    int signal;
    bool folderThere;
  } cases[] = {
      {"killed, into a new folder", SIGKILL, false},
      {"killed, over an old report", SIGKILL, true},
      {"stopped by SIGTERM, over an old report", SIGTERM, true},
  };
  const std::vector<std::string> report{"class.csv", "class.png", "index.html"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = dir_ / "out";
    fs::remove_all(out);
    if (c.folderThere) {
      fs::create_directories(out);
      for (const std::string& name : report) file("out/" + name, "the old " + name);
      file("out/notes.txt", "the teacher's notes");
      file("out/.class.csv.99999999.0.tmp", "left by an earlier version");
    }
    const fs::path stagedIn = c.folderThere ? out : dir_;
    const pid_t pid = start({"--class", out.string(), slow}, path("log"));
    const bool underWay = waitFor([&] {
      for (const std::string& name : namesIn(stagedIn))
        if (name.starts_with(".out.report-")) return true;
      return false;
    });
    ::kill(pid, c.signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(underWay) << readFile(path("log"));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    if (c.folderThere) {
      for (const std::string& name : report) EXPECT_EQ(readFile(path("out/" + name)), "the old " + name);
      EXPECT_EQ(readFile(path("out/notes.txt")), "the teacher's notes");
    } else {
      EXPECT_FALSE(fs::exists(out));
    }
    if (c.signal == SIGTERM) {
      // Cleaned up at once: nothing of the run stays.
      EXPECT_NE(readFile(path("log")).find(out.string() + " is not written\n"), std::string::npos);
      for (const std::string& name : namesIn(stagedIn)) EXPECT_FALSE(name.starts_with(".out.report-")) << name;
    }

    const auto again = run("--class " + out.string() + " " + quick);
    EXPECT_EQ(again.exitCode, 0) << again.out;
    std::vector<std::string> expected = report;
    if (c.folderThere) expected.push_back("notes.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(out), expected);
    EXPECT_NE(readFile(path("out/class.csv")).find("速水"), std::string::npos);
    for (const std::string& name : namesIn(dir_)) EXPECT_FALSE(name.starts_with(".out.")) << name;
  }
}

}  // namespace
