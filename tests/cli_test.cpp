// The `equidistant` command: options, the headless player's files, exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode;
  std::string out;  // stdout and stderr
};

// Runs the program with `args`, in the environment changed by `env` (env(1)
// words), after the shell commands in `before` (e.g. a ulimit).
Outcome run(const std::string& args, const std::string& env = "", const std::string& before = "") {
  const std::string command = before + " env " + env + " " + EQUIDISTANT_BINARY + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class Cli : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("equidistant-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // The window records into the user's data folder: here, not the real one.
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(Cli, HelpAndVersion) {
  const auto help = run("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--headless --input SCRIPT"), std::string::npos);
  const auto version = run("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("equidistant ", 0), 0u);
}

TEST_F(Cli, UsageErrorsExitWithTwo) {
  for (const char* args : {"--bogus", "--headless", "--scale 0", "--scale x", "--trace t.txt", "--input",
                           "--record", "--record a --replay b", "--record a --no-record", "--no-record --replay b",
                           "--class out", "--headless --class out r", "--headless --input s --replay r"}) {
    const auto o = run(args);
    EXPECT_EQ(o.exitCode, 2) << args;
    EXPECT_NE(o.out.find("Usage:"), std::string::npos) << args;
  }
}

TEST_F(Cli, ABadScriptRunsNothingAndSaysWhereItIsWrong) {
  const std::string script = file("bad.txt", "100 1 1 1\n50 1 1 0\n");
  const auto o = run("--headless --input " + script + " --trace " + path("t.txt"));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.out, script + ":2: time 50 is before 100\n");
  EXPECT_FALSE(fs::exists(path("t.txt")));

  // Neither a folder nor a file that fails to read is an empty script.
  for (const std::string& unreadable : {path("none.txt"), dir_.string(), std::string("/proc/self/mem")}) {
    const auto o = run("--headless --input " + unreadable + " --trace " + path("t.txt"));
    EXPECT_EQ(o.exitCode, 2) << unreadable;
    EXPECT_EQ(o.out.rfind("cannot read the script " + unreadable + ": ", 0), 0u) << o.out;
    EXPECT_FALSE(fs::exists(path("t.txt")));
  }
}

// Script words, script names and output paths reach the terminal escaped:
// nothing in them can move the cursor or clear the screen.
TEST_F(Cli, MessagesEscapeWhatComesFromOutside) {
  const std::string escName = file("e\x1b[31m.txt", "x 1 1 0\n");
  const std::string shownDir = dir_.string() + "/";
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"--input '" + escName + "'", shownDir + "e\\x1b[31m.txt:1: time 'x' is not"},
      {"--input " + file("c1.txt", "\xc2\x9b" "2J\xff 1 1 0\n"), "time '\\xc2\\x9b2J\\xff' is not"},
      {"--input '" + path("n\a\xc2\x85.txt") + "'", "cannot read the script " + shownDir + "n\\x07\\xc2\\x85.txt: "},
      {"--input " + file("ok.txt", "") + " --screenshot '" + path("no\x1b/s.png") + "'",
       "cannot write " + shownDir + "no\\x1b/s.png: the folder " + shownDir + "no\\x1b does not exist"},
  };
  for (const auto& c : cases) {
    const auto o = run("--headless " + c.args);
    EXPECT_EQ(o.exitCode, 2) << o.out;
    EXPECT_NE(o.out.find(c.message), std::string::npos) << o.out;
    for (std::size_t i = 0; i < o.out.size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(o.out[i]);
      const bool c1 = byte == 0xc2 && i + 1 < o.out.size() && static_cast<unsigned char>(o.out[i + 1]) < 0xa0;
      EXPECT_FALSE((byte < 0x20 && byte != '\n') || byte == 0x7f || c1) << "byte " << i << " of " << o.out;
    }
  }
}

TEST_F(Cli, AScriptFromAPipeWithAByteOrderMarkPlays) {
  const auto o = run("--headless --input /dev/stdin --trace -", "", "printf '\\357\\273\\277100 470 5 1\\n' |");
  EXPECT_EQ(o.exitCode, 0) << o.out;
  EXPECT_NE(o.out.find(" PsEND\n"), std::string::npos) << o.out;
}

// A source with no newline ends at once with the line that is wrong, file or
// pipe; a pipe plays as it comes and stops at its first bad line. (The
// timeout only keeps a fault from hanging the test.)
TEST_F(Cli, EndlessLinesAndBadPipesEndWithTheLineThatIsWrong) {
  const std::string tooLong = ":1: the line goes on past 512 bytes; a script has one short line per change of the pointer\n";
  struct Case {
    std::string before;
    std::string args;
    std::string env;
    std::string out;
  } cases[] = {
      {"", "--headless --input /dev/zero", "", "/dev/zero" + tooLong},
      {"cat /dev/zero |", "--headless --input /dev/stdin", "", "/dev/stdin" + tooLong},
      {"", "--replay /dev/zero", "-u DISPLAY -u WAYLAND_DISPLAY", "/dev/zero" + tooLong},
      {"printf '100 300 311 1\\n200 300 311 0\\nbad\\n' |", "--headless --input /dev/stdin --trace -", "",
       "/dev/stdin:3: time 'bad' is not a number of ms from 0 (at most three decimals)\n"},
  };
  for (const auto& c : cases) {
    const auto o = run(c.args, c.env, c.before + " timeout 60");
    EXPECT_EQ(o.exitCode, 2) << c.args;
    EXPECT_TRUE(o.out.ends_with(c.out)) << c.args << ": " << o.out.substr(0, 300);
  }
}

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
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(path("s.png")), 1000u);
}

TEST_F(Cli, OutputsAreCheckedBeforeTheRunAndNeverClash) {
  const std::string script = file("end.txt", "100 470 5 1\n");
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
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.out.find("equidistant: cannot write " + good + ": File too large\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("equidistant: cannot write " + trace + ": File too large\n"), std::string::npos) << o.out;
  std::stringstream kept;
  kept << std::ifstream(good).rdbuf() << std::ifstream(trace).rdbuf();
  EXPECT_EQ(kept.str(), "an older screenshotan older trace");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

// A replaced output keeps the old file's permissions; a new one follows the umask.
TEST_F(Cli, AReplacedOutputKeepsItsPermissions) {
  const std::string script = file("end.txt", "100 470 5 1\n");
  struct Case {
    std::optional<unsigned> before;  // none: no file yet
    const char* umask;
    unsigned after;
  } cases[] = {{0600, "022", 0600}, {0640, "077", 0640}, {0664, "022", 0664}, {{}, "027", 0640}, {{}, "022", 0644}};
  for (const auto& c : cases) {
    for (const char* name : {"s.png", "t.txt"}) {
      fs::remove(path(name));
      if (c.before) fs::permissions(file(name, "old"), fs::perms(*c.before));
    }
    const auto o = run("--headless --input " + script + " --screenshot " + path("s.png") + " --trace " +
                       path("t.txt"), "", std::string("umask ") + c.umask + ";");
    ASSERT_EQ(o.exitCode, 0) << o.out;
    for (const char* name : {"s.png", "t.txt"})
      EXPECT_EQ(unsigned(fs::status(path(name)).permissions()), c.after)
          << std::oct << name << " was " << c.before.value_or(0) << " under umask " << c.umask;
  }
}

TEST_F(Cli, TraceToStdout) {
  const auto o = run("--headless --input " + file("empty.txt", "") + " --trace -");
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.out.rfind("1 PsCLS\n", 0), 0u);  // after the ten reads of the start
  // Only the trace takes "-" for stdout: a screenshot "-" is a file of that name.
  const auto both = run("--headless --input empty.txt --trace - --screenshot -", "", "cd " + dir_.string() + " &&");
  EXPECT_EQ(both.exitCode, 0) << both.out.substr(0, 200);
  EXPECT_EQ(both.out.rfind("1 PsCLS\n", 0), 0u);
  std::ifstream png(path("-"), std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(Cli, NoDisplayIsAClearErrorNotAnInvisibleWindow) {
  const auto o = run("", "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.out.find("display"), std::string::npos) << o.out;
  // A recording that never started leaves nothing behind.
  EXPECT_EQ(run("--record " + path("r.txt"), "-u DISPLAY -u WAYLAND_DISPLAY").exitCode, 1);
  EXPECT_FALSE(fs::exists(path("r.txt.partial")));
  EXPECT_FALSE(fs::exists(path("r.txt")));
  const fs::path folder = dir_ / "data" / "equidistant" / "recordings";
  ASSERT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
}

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
  const auto read = [](const std::string& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(path("t1.txt")), read(path("t2.txt")));
  const std::string recording = read(path("r.txt"));
  EXPECT_EQ(recording.rfind("# equidistant recording\n# pupil: Hanako Yamada\n", 0), 0u) << recording;
  EXPECT_NE(recording.find("\n900 close\n"), std::string::npos) << recording;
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
  EXPECT_EQ(o.out, bad + ":2: time 50 is before 100\n");
}

}  // namespace
