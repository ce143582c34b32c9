// The floor of the class report: every line of each recording read and
// parsed as the report's replay reads it, with no lesson run, the files
// shared among as many threads as the report uses. Prints the time taken.
// Usage: parse_floor RECORDING...
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/script_file.h"
#include "session/script.h"

int main(int argc, char** argv) {
  const std::vector<std::string> files(argv + 1, argv + argc);
  const auto start = std::chrono::steady_clock::now();
  std::atomic<std::size_t> next = 0, steps = 0;
  auto work = [&] {
    for (std::size_t i; (i = next++) < files.size();) {
      std::string error;
      auto file = platform::ScriptFile::open(files[i], error);
      if (!file) continue;
      session::ScriptReader reader(*file, files[i]);
      std::size_t read = 0;
      while (reader.readStep()) ++read;
      steps += read;
    }
  };
  std::vector<std::jthread> threads;
  const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, files.size());
  for (std::size_t t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  threads.clear();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu files, %zu steps parsed in %.3f s\n", files.size(), steps.load(), seconds);
}
