#pragma once
// The command line of `equidistant`. The lesson itself takes no options; these
// choose the window or the headless player and what to save.
#include <optional>
#include <string>
#include <vector>

#include "app/hosts/window_host.h"

namespace app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string input;       // the headless player's script
  std::string trace;       // "-" for stdout
  std::string screenshot;  // the picture saved when the run ends
  std::string printPicture;  // the same for print: dark on white, four times the size
  bool plainPrint = false;   // pictures for print without the pupil's name and the date
  std::string record;      // the recording to write, instead of one in the data folder
  bool noRecord = false;   // the window records nothing
  std::string pupil;       // who the recording is of; empty: the account's name
  std::string replay;      // the recording the window plays
  std::string join;        // the live class the headless player takes part in, as a pupil
  std::string joinCa;      // the CA its https server's certificate must come from; empty: the system's
  std::string classDir;    // the class report's folder
  std::vector<std::string> classRecordings;  // and what it reports on
  WindowChoice window;
  bool live = false;        // serve the class from this laptop
  int port = 8765;          // the live class's port (0: any free one)
  std::string data;         // its folder; empty: today's in the data folder
  std::string page;         // the pupils' page; empty: the installed one
  bool noBrowser = false;   // the teacher's view is not opened
  std::string tlsCa, tlsCaKey;  // the school's CA: the live class serves https
  std::optional<std::string> makeSchoolCa;  // the folder to make the school's CA in ("": the default)
  std::string liveExportData, liveExportDir;  // --live-export DATA OUTDIR
  std::string openFolder;   // "recordings" or "pictures": opened in the file manager
};

// The exit code of a bad command line, and of a script or a recording that
// cannot be played.
inline constexpr int kUsageError = 2;

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

ParsedOptions parseOptions(const std::vector<std::string>& args);

// The usage, as --help and a bad command line show it.
const char* usage();

}  // namespace app
