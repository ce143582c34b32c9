/*
 * Each write starts a thread that names a folder by the local time, exports the sessions into it,
 * builds the report from that export and tells the caller through `done`. The destructor joins
 * these threads, so whatever `done` uses must outlive this object.
 */
#include "app/live/class_end_report.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/class_report/class_report.h"
#include "app/live/live_export.h"

namespace live {
namespace {

namespace fs = std::filesystem;

std::string stampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  return stamp;
}

}  // namespace

ClassEndReport::~ClassEndReport() {
  for (std::thread& writer : writers_) writer.join();
}

void ClassEndReport::write(std::function<void(std::string)> done) {
  writers_.emplace_back([dataDir = dataDir_, done = std::move(done)] {
    const std::string stamp = stampNow();
    const fs::path folder = fs::path(dataDir) / "reports" / stamp;
    const std::string sessions = (folder / "sessions").string();
    std::ostringstream told;
    const bool written = exportClass(dataDir, sessions, told) == 0 &&
                         app::makeClassReport(folder.string(), {sessions}, told) == 0;
    std::cerr << told.str();
    // A recording that could not be read is in the report with its reason.
    std::error_code missing;
    // The error_code overload keeps a failed lookup from throwing, as an exception leaving this
    // thread would end the program.
    done(written || fs::is_regular_file(folder / "index.html", missing) ? stamp : std::string());
  });
}

}  // namespace live
