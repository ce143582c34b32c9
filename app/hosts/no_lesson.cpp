/*
 * Tries the requests in a fixed order and returns the exit code of the first that applies, so
 * --help wins over a class report. main calls it before it opens any output or window.
 */
#include "app/hosts/no_lesson.h"

#include <iostream>

#include "app/class_report/class_report.h"
#include "app/files/desktop_open.h"
#include "app/live/live_export.h"
#include "app/live/live_main.h"
#include "app/live/make_school_ca.h"
#include "messages/messages.h"

namespace app {

std::optional<int> answerWithoutLesson(const ParsedOptions& parsed) {
  // Comes first, so no option of a line that failed to parse is acted on.
  if (!parsed.error.empty()) {
    std::cerr << messages::fromProgram(parsed.error) << '\n' << '\n' << usage();
    return kUsageError;
  }
  const Options& options = parsed.options;
  if (options.help) {
    std::cout << usage();
    return 0;
  }
  if (!options.classDir.empty()) return makeClassReport(options.classDir, options.classRecordings, std::cerr);
  if (options.live)
    return live::runLiveClass(
        {options.port, options.data, options.page, !options.noBrowser, options.tlsCa, options.tlsCaKey}, std::cout,
        std::cerr);
  if (options.makeSchoolCa) return live::makeSchoolCa(*options.makeSchoolCa, std::cout, std::cerr);
  if (!options.liveExportDir.empty()) return live::exportClass(options.liveExportData, options.liveExportDir, std::cerr);
  if (!options.openFolder.empty()) return openDataFolder(options.openFolder, std::cerr);
  if (options.version) {
    std::cout << messages::kProgramName << " " EQUIDISTANT_VERSION "\n";
    return 0;
  }
  // Not 0: main tests whether a value is there, and 0 would end the process as a success.
  return std::nullopt;
}

}  // namespace app
