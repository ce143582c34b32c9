// equidistant: the host. Starts the runtime on a platform (the window, or the
// headless player), runs the lesson, saves what was asked for, and ends the
// process with the lesson's exit code.
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/lesson_run.h"
#include "app/options.h"
#include "app/png_writer.h"
#include "app/trace.h"
#include "platform/headless.h"
#include "platform/script.h"
#include "platform/sdl_window.h"

namespace {

constexpr int kUsageError = 2;

std::unique_ptr<runtime::Platform> headlessPlayer(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "equidistant: cannot read the script " << path << '\n';
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  platform::ParsedScript parsed = platform::parseScript(text.str(), path);
  if (!parsed.error.empty()) {
    std::cerr << parsed.error << '\n';
    return nullptr;
  }
  return std::make_unique<platform::HeadlessPlayer>(std::move(parsed.script));
}

}  // namespace

int main(int argc, char** argv) {
  const app::ParsedOptions parsed = app::parseOptions({argv + 1, argv + argc});
  if (!parsed.error.empty()) {
    std::cerr << "equidistant: " << parsed.error << "\n\n" << app::kUsage;
    return kUsageError;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::cout << app::kUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "equidistant " EQUIDISTANT_VERSION "\n";
    return 0;
  }

  std::unique_ptr<runtime::Platform> platform;
  if (options.headless) {
    platform = headlessPlayer(options.input);
    if (!platform) return kUsageError;
  } else {
    std::string error;
    platform = platform::openWindow(options.window, error);
    if (!platform) {
      std::cerr << "equidistant: " << error << '\n';
      return 1;
    }
  }

  std::ofstream traceFile;
  std::ostream* trace = nullptr;
  if (options.trace == "-") {
    trace = &std::cout;
  } else if (!options.trace.empty()) {
    traceFile.open(options.trace, std::ios::binary);
    if (!traceFile) {
      std::cerr << "equidistant: cannot write the trace " << options.trace << '\n';
      return kUsageError;
    }
    trace = &traceFile;
  }

  std::optional<app::Trace> log;
  if (trace) log.emplace(*trace);
  const app::RunResult result = app::runLesson(*platform, log ? &*log : nullptr);
  int exitCode = result.exitCode;
  if (result.failure) {
    std::cerr << result.failure->errorBox << '\n' << "(" << result.failure->reason << ")\n";
    platform->showLastScreen(result.screen);
    platform->showError(result.failure->errorBox);
  }
  if (trace && !trace->flush()) {
    std::cerr << "equidistant: cannot write the trace " << options.trace << '\n';
    exitCode = exitCode ? exitCode : 1;
  }
  if (!options.screenshot.empty()) {
    if (const std::string error = app::writePng(options.screenshot, result.screen); !error.empty()) {
      std::cerr << "equidistant: " << error << '\n';
      exitCode = exitCode ? exitCode : 1;
    }
  }
  return exitCode;
}
