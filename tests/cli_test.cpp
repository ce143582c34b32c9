// The `equidistant` command: options, the headless player's files, exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode;
  std::string out;  // stdout and stderr
};

// Runs the program with `args`, in the environment changed by `env` (env(1) words).
Outcome run(const std::string& args, const std::string& env = "") {
  const std::string command = "env " + env + " " + EQUIDISTANT_BINARY + " " + args + " 2>&1";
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
  for (const char* args : {"--bogus", "--headless", "--scale 0", "--scale x", "--trace t.txt", "--input"}) {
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

  const auto missing = run("--headless --input " + path("none.txt"));
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.out.find("cannot read the script"), std::string::npos);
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

TEST_F(Cli, TraceToStdout) {
  const auto o = run("--headless --input " + file("empty.txt", "") + " --trace -");
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.out.rfind("1 PsCLS\n", 0), 0u);  // after the ten reads of the start
}

TEST_F(Cli, NoDisplayIsAClearErrorNotAnInvisibleWindow) {
  const auto o = run("", "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.out.find("display"), std::string::npos) << o.out;
}

}  // namespace
