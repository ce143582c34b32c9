#pragma once
// What one recording says of a pupil's search, found by replaying it on the
// headless player while the lesson tells what it does (facts_gathering.h):
// the presses and erases, the beeps, the menu items chosen, how close the
// probe points came to the centre, and where they lay.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/class_report/report_row.h"
#include "recording/header.h"
#include "recording/rewindable_source.h"
#include "runtime/screen.h"

namespace app {

// Where probe points lay on the canvas, with A at its start place: one byte a
// screen pixel, kProbed or kBeeped (the point beeped) or 0.
inline constexpr std::uint8_t kProbed = 1;
inline constexpr std::uint8_t kBeeped = 2;

struct PupilFacts {
  std::string file;
  std::string error;  // why the recording could not be read; the rest is empty then
  std::optional<recording::RecordingHeader> header;
  bool unfinished = false;  // a session still open (NAME.partial) or cut before its close line
  bool versionOk = false;   // made by a program that replays it exactly as this one
  double durationS = 0;     // the lesson clock at the end
  int presses = 0;          // button 0 pressed on the canvas (pointer y 25 or more)
  int erases = 0;           // button 1 pressed on the canvas
  int beepingPresses = 0;   // presses during which the lesson beeped
  std::optional<double> firstBeepS;
  std::vector<int> items;   // the menu items the lesson chose, in order
  std::optional<double> closest;  // the least distance from a probe point to the centre
  std::optional<double> leastSpread;  // the closest as the lesson's distance test measures it
  std::vector<std::uint8_t> probes = std::vector<std::uint8_t>(runtime::kScreenWidth * runtime::kScreenHeight);
  int probesElsewhere = 0;  // probe points made while A stood elsewhere
  runtime::Screen lastScreen;

  // The pupil's name from the header, else the file's name without its folder.
  std::string pupil() const;
};

// Checks the recording in `source` whole, up to its last whole line, then
// replays it headless; `name` is its file, as the messages and the report
// name it; `fingerprint` is the program's. The facts are gathered as the
// replay goes (FactsGathering), so a source that still grows could feed
// them on; the check of the whole recording first is what stops that here.
PupilFacts gatherFacts(std::unique_ptr<recording::RewindableSource> source, const std::string& name,
                       const std::string& fingerprint);

// The report's row of what was found, all but the thumbnail, which whoever
// encodes pictures adds (printThumbnail gives its pixels).
ReportRow rowOf(const PupilFacts& facts);

}  // namespace app
