#pragma once
// The files a run of the command writes besides its recording: the trace
// and the pictures of the last screen. They are checked and opened before
// the lesson starts (and before a window opens), so that a folder that
// cannot be written is found up front, and put in place once it has ended.
// Only the trace takes "-" for stdout; any other "-" is a file of that name.
#include <functional>
#include <ostream>
#include <string>

#include "app/files/output_file.h"
#include "app/hosts/options.h"
#include "runtime/screen.h"

namespace app {

class RunOutputs {
 public:
  explicit RunOutputs(const Options& options);

  // Empty, or why the run cannot start: two of the files named are one (an
  // output onto the input, two outputs onto one file), or an output cannot
  // be written.
  std::string open();
  // Where the trace goes; nothing without one.
  std::ostream* trace();
  // Writes the pictures of `screen` and puts each file in place, the
  // picture for print with `printCaption` under it unless it is empty;
  // `unwritten` hears what went wrong with each that could not be.
  void write(const runtime::Screen& screen, const std::string& printCaption,
             const std::function<void(const std::string&)>& unwritten);

 private:
  const Options& options_;
  const bool traceToFile_;
  OutputFile trace_, screenshot_, printPicture_;
};

}  // namespace app
