#pragma once
// `equidistant --live-export DATA OUTDIR`: every session stored in
// DATA/class.sqlite written into OUTDIR as a recording file, byte for byte
// as it was appended, under a name made as the window names its recordings
// (so no pupil's name can lead out of OUTDIR). It reads in one read
// transaction, so it may run while the class goes on.
#include <ostream>
#include <string>

namespace live {

// The store's file in a class's data folder.
std::string classStorePath(const std::string& dataDir);

// The exit code: 0, or 1 with the reason told on `errors`.
int exportClass(const std::string& dataDir, const std::string& outDir, std::ostream& errors);

}  // namespace live
