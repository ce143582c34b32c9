#include "app/class_report/pupil_facts.h"

#include <cmath>
#include <filesystem>
#include <utility>
#include <variant>

#include "app/lesson_run.h"
#include "recording/verdict.h"
#include "recording/whole_check.h"
#include "runtime/input_recorder.h"
#include "runtime/operation_log.h"
#include "session/headless_player.h"

namespace app {
namespace {

using runtime::Argument;
using runtime::Micros;

// The lesson's start place of A, where the class picture shows it.
constexpr double kHomeAX = 400, kHomeAY = 100;
// The menu band: a press with the pointer's y below this chooses an item.
constexpr int kCanvasTop = 25;
constexpr int kMarkerRadius = 10, kProbeColour = 5;

double numberOf(const Argument& argument) {
  if (const float* f = std::get_if<float>(&argument)) return *f;
  if (const int* i = std::get_if<int>(&argument)) return *i;
  return 0;
}

// The centre of the circle through A, B and C.
std::pair<double, double> circumcentre(const lesson::Lesson& l) {
  const double ax = l.AX, ay = l.AY, bx = l.BX, by = l.BY, cx = l.CX, cy = l.CY;
  const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  return {(a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d, (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d};
}

// Watches the run: the pointer as it is pushed, and each operation with the
// lesson's state as it stands then.
class Watcher final : public runtime::OperationLog, public runtime::InputRecorder {
 public:
  Watcher(const lesson::Lesson& lesson, PupilFacts& facts) : lesson_(lesson), facts_(facts) {}

  void pointerPushed(Micros, const runtime::PointerState& state) override {
    const bool onCanvas = state.y >= kCanvasTop;
    const std::uint8_t pressed = state.buttons & ~buttons_;
    buttons_ = state.buttons;
    if (pressed & runtime::bitOf(runtime::Button::k0)) {
      ++pressSerial_;
      canvasPress_ = onCanvas;
      if (onCanvas) ++facts_.presses;
    }
    if ((pressed & runtime::bitOf(runtime::Button::k1)) && onCanvas) ++facts_.erases;
  }
  void ended(Micros) override {}

  void record(Micros now, std::string_view operation, std::span<const Argument> arguments) override {
    if (operation == "PsCOLOR") {
      textColour_ = int(numberOf(arguments[0]));
    } else if (operation == "PsLINE") {
      // The menu bar's frame starts a redraw of the bar, whose highlight is
      // no choice.
      if (std::get<runtime::Word>(arguments[6]).word == "box" && numberOf(arguments[2]) == 480) redrawingBar_ = true;
    } else if (operation == "PsPRINT" && textColour_ == kProbeColour) {
      noteHighlight();
    } else if (operation == "PsCIRCLE") {
      noteMarker(arguments);
    } else if (operation == "PsBEEP") {
      noteBeep(now);
    }
  }

 private:
  // The menu test highlights the item it chose; a held press highlights it
  // again on every pass, and counts once.
  void noteHighlight() {
    if (std::exchange(redrawingBar_, false)) return;
    const int item = int(lesson_.S);
    if (item == 0 || (item == lastItem_ && pressSerial_ == lastItemPress_)) return;
    facts_.items.push_back(item);
    lastItem_ = item;
    lastItemPress_ = pressSerial_;
  }

  // A probe point's marker: while a probing mode is in force (moving A marks
  // the centre the same way).
  void noteMarker(std::span<const Argument> arguments) {
    if (lesson_.S >= 5 || numberOf(arguments[2]) != kMarkerRadius || numberOf(arguments[3]) != kProbeColour) return;
    const double x = numberOf(arguments[0]), y = numberOf(arguments[1]);
    const auto [ux, uy] = circumcentre(lesson_);
    const double distance = std::hypot(x - ux, y - uy);
    if (!facts_.closest || distance < *facts_.closest) facts_.closest = distance;
    lastProbe_.reset();
    // A held button marks its point again on every pass: one point.
    const bool again = x == lastMarkerX_ && y == lastMarkerY_;
    lastMarkerX_ = x;
    lastMarkerY_ = y;
    if (double(lesson_.AX) != kHomeAX || double(lesson_.AY) != kHomeAY) {
      facts_.probesElsewhere += !again;
      return;
    }
    const int px = int(std::lround(x)), py = int(std::lround(y));
    if (px < 0 || px >= runtime::kScreenWidth || py < 0 || py >= runtime::kScreenHeight) return;
    lastProbe_ = std::size_t(py) * runtime::kScreenWidth + std::size_t(px);
    std::uint8_t& cell = facts_.probes[*lastProbe_];
    cell = std::max(cell, kProbed);
  }

  // The distance test beeps right after the marker of the point it tested.
  void noteBeep(Micros now) {
    if (!facts_.firstBeepS) facts_.firstBeepS = double(now) / 1e6;
    if (lastProbe_) facts_.probes[*lastProbe_] = kBeeped;
    if (canvasPress_ && pressSerial_ != beepedPress_) {
      ++facts_.beepingPresses;
      beepedPress_ = pressSerial_;
    }
  }

  const lesson::Lesson& lesson_;
  PupilFacts& facts_;
  std::uint8_t buttons_ = 0;
  long pressSerial_ = 0;     // button 0's presses so far
  bool canvasPress_ = false;  // the latest was on the canvas
  long beepedPress_ = 0;
  int textColour_ = 7;
  bool redrawingBar_ = false;
  int lastItem_ = 0;
  long lastItemPress_ = 0;
  std::optional<std::size_t> lastProbe_;
  double lastMarkerX_ = -1, lastMarkerY_ = -1;
};

}  // namespace

std::string PupilFacts::pupil() const {
  if (header && !header->pupil.empty()) return header->pupil;
  return std::filesystem::path(file).filename().string();
}

PupilFacts gatherFacts(std::unique_ptr<recording::RewindableSource> source, const std::string& name,
                       const std::string& fingerprint) {
  PupilFacts facts;
  facts.file = name;
  std::optional<recording::CheckedRecording> check = recording::checkWholeRecording(*source, name, facts.error);
  if (!check) return facts;
  facts.header = std::move(check->header);
  facts.versionOk = recording::replaysHere(facts.header, fingerprint) == recording::Replays::kAlike;
  session::HeadlessPlayer player(std::move(source), name);
  lesson::Lesson lesson;
  Watcher watcher(lesson, facts);
  const RunResult result = runLesson(lesson, player, &watcher, &watcher);
  if (!player.error().empty()) facts.error = player.error();
  facts.durationS = double(result.endedAt) / 1e6;
  facts.lastScreen = result.screen;
  return facts;
}

ReportRow rowOf(const PupilFacts& facts) {
  ReportRow row;
  row.file = facts.file;
  row.error = facts.error;
  if (!row.error.empty()) return row;
  row.pupil = facts.pupil();
  if (facts.header) {
    row.started = facts.header->started;
    row.recordedVersion = facts.header->version;
  }
  row.versionOk = facts.versionOk;
  row.durationS = facts.durationS;
  row.presses = facts.presses;
  row.erases = facts.erases;
  row.beepingPresses = facts.beepingPresses;
  row.firstBeepS = facts.firstBeepS;
  row.items = facts.items;
  row.closest = facts.closest;
  row.probesElsewhere = facts.probesElsewhere;
  return row;
}

}  // namespace app
