/*
 * Carries the trace and the pictures of a run from the options to their files. The calls come in
 * order: open() before the run, trace() for the stream to write to during it, and write() once at
 * the end. Each file is opened early and committed late, and an empty path leaves its output out.
 */
#include "app/hosts/run_outputs.h"

#include <iostream>
#include <tuple>
#include <utility>
#include <vector>

#include "app/pictures/screenshot_writer.h"
#include "messages/messages.h"

namespace app {

// Only a reference to the options is kept, so they must outlive this object.
RunOutputs::RunOutputs(const Options& options)
    : options_(options), traceToFile_(!options.trace.empty() && options.trace != "-") {}

std::string RunOutputs::open() {
  std::vector<std::pair<std::string, std::string>> files;
  // Inputs are listed too, so that no output can land on the script or recording being read.
  if (options_.headless) files.emplace_back("--input", options_.input);
  if (!options_.replay.empty()) files.emplace_back("--replay", options_.replay);
  if (traceToFile_) files.emplace_back("--trace", options_.trace);
  if (!options_.screenshot.empty()) files.emplace_back("--screenshot", options_.screenshot);
  if (!options_.printPicture.empty()) files.emplace_back("--print-picture", options_.printPicture);
  // The recording is only compared with the others; the loop below does not open it.
  if (!options_.record.empty()) files.emplace_back("--record", options_.record);
  if (std::string clash = findSameFile(files); !clash.empty()) return clash;
  for (auto [file, path, wanted] : {std::tuple{&trace_, &options_.trace, traceToFile_},
                                    std::tuple{&screenshot_, &options_.screenshot, true},
                                    std::tuple{&printPicture_, &options_.printPicture, true}}) {
    if (!wanted || path->empty()) continue;
    if (std::string error = file->open(*path); !error.empty()) return error;
  }
  return {};
}

std::ostream* RunOutputs::trace() {
  if (traceToFile_) return &trace_.stream();
  return options_.trace == "-" ? &std::cout : nullptr;
}

void RunOutputs::write(const runtime::Screen& screen, const std::string& printCaption,
                       const std::function<void(const std::string&)>& unwritten) {
  auto tell = [&](const std::string& error) {
    if (!error.empty()) unwritten(error);
  };
  // A failed write may still be hidden in the buffer, and the flush brings it out.
  if (options_.trace == "-" && !std::cout.flush()) unwritten(_("cannot write the trace to stdout"));
  if (traceToFile_) tell(trace_.commit());
  for (auto [file, path] : {std::pair{&screenshot_, &options_.screenshot}, {&printPicture_, &options_.printPicture}}) {
    if (path->empty()) continue;
    std::ostream& out = file->stream();
    const bool written =
        file == &screenshot_ ? writeScreenshot(out, screen) : writePrintPicture(out, screen, printCaption);
    // The picture writers report by their return value, so the failure is put on the stream before
    // commit() runs.
    if (!written) out.setstate(std::ios::badbit);
    tell(file->commit());
  }
}

}  // namespace app
