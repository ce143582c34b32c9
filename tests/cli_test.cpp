// The `equidistant` command: options, scripts and what it says of them, exit codes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/cli_harness.h"

namespace {

using namespace testing_support;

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
                           "--class out", "--headless --class out r", "--headless --input s --replay r",
                           "--open-folder", "--open-folder ../x", "--open-folder pictures --headless",
                           "--tls-ca c --tls-ca-key k", "--live --tls-ca c", "--live --make-school-ca d"}) {
    const auto o = run(args);
    EXPECT_EQ(o.exitCode, 2) << args;
    EXPECT_NE(o.out.find("Usage:"), std::string::npos) << args;
  }
}

// The desktop entry's actions open the window's folders through xdg-open, made
// first if the window never saved into them; a failing xdg-open fails the run.
TEST_F(Cli, OpenFolderHandsTheDataFolderToXdgOpen) {
  fs::create_directories(dir_ / "bin");
  const std::string opened = path("opened.txt");
  for (const char* exitCode : {"0", "3"}) {
    const std::string fake = file("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >" + opened + "\nexit " + exitCode + "\n");
    fs::permissions(fake, fs::perms::owner_all);
    const auto o = run("--open-folder pictures", "PATH=" + path("bin") + ":/usr/bin:/bin");
    const fs::path folder = dir_ / "data" / "equidistant" / "pictures";
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(readFile(opened), folder.string() + "\n") << "one word, the folder";
    EXPECT_EQ(o.exitCode, std::string(exitCode) == "0" ? 0 : 1) << o.out;
    if (o.exitCode != 0) {
      EXPECT_NE(o.out.find("xdg-open failed"), std::string::npos) << o.out;
    }
  }
}

TEST_F(Cli, ABadScriptRunsNothingAndSaysWhereItIsWrong) {
  const std::string script = file("bad.txt", "100 1 1 1\n50 1 1 0\n");
  const auto o = run("--headless --input " + script + " --trace " + path("t.txt"));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.out, "equidistant: " + script + ":2: time 50 is before 100\n");
  EXPECT_FALSE(fs::exists(path("t.txt")));

  // Neither a folder nor a file that fails to read is an empty script.
  for (const std::string& unreadable : {path("none.txt"), dir_.string(), std::string("/proc/self/mem")}) {
    const auto o = run("--headless --input " + unreadable + " --trace " + path("t.txt"));
    EXPECT_EQ(o.exitCode, 2) << unreadable;
    EXPECT_EQ(o.out.rfind("equidistant: cannot read " + unreadable + ": ", 0), 0u) << o.out;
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
      {"--input '" + escName + "'", shownDir + "e\\x1b[31m.txt: not a recording file"},
      {"--input " + file("c1.txt", "0 1 1 0\n\xc2\x9b" "2J\xff 1 1 0\n"), "c1.txt:2: time '\\xc2\\x9b2J\\xff' is not"},
      {"--input '" + path("n\a\xc2\x85.txt") + "'", "equidistant: cannot read " + shownDir + "n\\x07\\xc2\\x85.txt: "},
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
  const std::string notARecording = ": not a recording file\n";
  struct Case {
    std::string before;
    std::string args;
    std::string env;
    std::string out;
  } cases[] = {
      {"", "--headless --input /dev/zero", "", "equidistant: /dev/zero" + notARecording},
      {"cat /dev/zero |", "--headless --input /dev/stdin", "", "equidistant: /dev/stdin" + notARecording},
      {"", "--replay /dev/zero", "-u DISPLAY -u WAYLAND_DISPLAY", "equidistant: /dev/zero" + notARecording},
      {"{ printf '100 300 311 1\\n'; cat /dev/zero; } |", "--headless --input /dev/stdin", "", "/dev/stdin:2" + tooLong.substr(2)},
      {"printf '100 300 311 1\\n200 300 311 0\\nbad\\n' |", "--headless --input /dev/stdin --trace -", "",
       "equidistant: /dev/stdin:3: time 'bad' is not a number of ms from 0 (at most three decimals)\n"},
  };
  for (const auto& c : cases) {
    const auto o = run(c.args, c.env, c.before + " timeout 60");
    EXPECT_EQ(o.exitCode, 2) << c.args;
    EXPECT_TRUE(o.out.ends_with(c.out)) << c.args << ": " << o.out.substr(0, 300);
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

}  // namespace
