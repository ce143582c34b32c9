// The command's outputs, the trace and the screenshot: checked before the run,
// complete or not at all, and in place of the old file with its permissions.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/cli_harness.h"

namespace {

using namespace testing_support;

// Without a `close` the script would run out at 1100 ms anyway, so the test looks for PsEND in the
// trace to tell that the press ended the run.
TEST_F(Cli, ItemTenEndsTheRunAndWritesTheTraceAndTheScreenshot) {
  const std::string script = file("end.txt", "100 470 5 1\n");
  const auto o = run("--headless --input " + script + " --trace " + path("t.txt") + " --screenshot " +
                     path("s.png"));
  EXPECT_EQ(o.exitCode, 0) << o.out;
  std::ifstream trace(path("t.txt"));
  std::stringstream text;
  text << trace.rdbuf();
  EXPECT_NE(text.str().find(" PsEND\n"), std::string::npos);
  std::ifstream png(path("s.png"), std::ios::binary);
  // Zeros to begin with, so a missing file fails the check below; the letters PNG are bytes 1 to 3
  // of the signature.
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(path("s.png")), 1000u);
}

TEST_F(Cli, OutputsAreCheckedBeforeTheRunAndNeverClash) {
  const std::string script = file("end.txt", "100 470 5 1\n");
  // `error` is the whole message after the prefix. The last two cases name one file twice; the
  // second of them spells it two ways through "..", which comparing the bare strings would miss.
  struct Case {
    std::string args;
    std::string error;
  } cases[] = {
      {"--screenshot " + path("no/s.png"), "cannot write " + path("no/s.png") + ": the folder " + path("no") + " does not exist"},
      {"--trace " + dir_.string(), "cannot write " + dir_.string() + ": it is a folder"},
      {"--screenshot /proc/s.png", "cannot write /proc/s.png: the folder /proc takes no new files"},
      {"--trace " + script, "--input and --trace name the same file (" + script + ")"},
      {"--trace " + path("x") + " --screenshot " + dir_.string() + "/../" + dir_.filename().string() + "/x",
       "--trace and --screenshot name the same file (" + dir_.string() + "/../" + dir_.filename().string() + "/x)"},
  };
  for (const auto& c : cases) {
    const auto o = run("--headless --input " + script + " " + c.args);
    EXPECT_EQ(o.exitCode, 2) << c.args;
    EXPECT_EQ(o.out, "equidistant: " + c.error + "\n");
  }
  // The same goes for the window, before it opens.
  const auto window = run("--screenshot " + path("no/s.png"), "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(window.exitCode, 2) << window.out;
  // One case named the script as the trace, so it must still begin with its own text; and it is
  // the only entry in the folder, so no output or temporary was left.
  EXPECT_EQ(std::ifstream(script).rdbuf()->sgetc(), '1');
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(Cli, AWriteThatFailsKeepsTheOldFileAndLeavesNoTemporary) {
  const std::string script = file("end.txt", "100 470 5 1\n");
  const std::string good = file("s.png", "an older screenshot");
  const std::string trace = file("t.txt", "an older trace");
  // Past 1 KiB every write fails as on a full disk; a screenshot is ~3.5 KiB.
  const auto o = run("--headless --input " + script + " --screenshot " + good + " --trace " + trace, "",
                     "ulimit -f 1;");
  // Writing past the limit raises SIGXFSZ, which ends a process by default; code 1 with both
  // messages shows that the command lived on and tried both files.
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.out.find("equidistant: cannot write " + good + ": File too large\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("equidistant: cannot write " + trace + ": File too large\n"), std::string::npos) << o.out;
  std::stringstream kept;
  kept << std::ifstream(good).rdbuf() << std::ifstream(trace).rdbuf();
  EXPECT_EQ(kept.str(), "an older screenshotan older trace");
  // Three entries: the script and the two old outputs.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

// A replaced output keeps the old file's permissions; a new one follows the umask.
TEST_F(Cli, AReplacedOutputKeepsItsPermissions) {
  const std::string script = file("end.txt", "100 470 5 1\n");
  // 0640 under 077 would come out as 0600 if the umask were applied to a replaced file; a new file
  // starts from 0666, so 027 leaves 0640.
  struct Case {
    std::optional<unsigned> before;  // none: no file yet
    const char* umask;
    unsigned after;
  } cases[] = {{0600, "022", 0600}, {0640, "077", 0640}, {0664, "022", 0664}, {{}, "027", 0640}, {{}, "022", 0644}};
  for (const auto& c : cases) {
    for (const char* name : {"s.png", "t.txt"}) {
      // Clears the previous case's output, whose permissions would otherwise carry over into a
      // case that starts with no file.
      fs::remove(path(name));
      if (c.before) fs::permissions(file(name, "old"), fs::perms(*c.before));
    }
    // The umask is set in the child's shell, so the test's own stays as it was.
    const auto o = run("--headless --input " + script + " --screenshot " + path("s.png") + " --trace " +
                       path("t.txt"), "", std::string("umask ") + c.umask + ";");
    ASSERT_EQ(o.exitCode, 0) << o.out;
    for (const char* name : {"s.png", "t.txt"})
      EXPECT_EQ(unsigned(fs::status(path(name)).permissions()), c.after)
          << std::oct << name << " was " << c.before.value_or(0) << " under umask " << c.umask;
  }
}

}  // namespace
