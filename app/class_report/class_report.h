#pragma once
// The class report: every recording given (files, or folders of them)
// replayed on the headless player, in parallel on every core, and written
// into a folder as index.html (the page to read and print), class.png (the
// class picture) and class.csv (for spreadsheets), which appear whole or
// not at all (app/files/staged_folder.h). A recording or a folder that
// cannot be read is listed with its reason and stops nothing; a session not
// closed yet is read up to its last whole line, and said so.
#include <ostream>
#include <string>
#include <vector>

namespace app {

// 0 when every recording and folder was read, 1 when one was not or the
// report could not be written (said on `errors`).
int makeClassReport(const std::string& outDir, const std::vector<std::string>& recordings, std::ostream& errors);

}  // namespace app
