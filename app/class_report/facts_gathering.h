#pragma once
// A pupil's facts gathered as one run of the lesson goes: the lesson tells
// what it does (lesson::LessonEvents: the vertices, the items chosen, the
// probe points and the distance tests), the runtime what the pupil pressed
// (runtime::InputRecorder). Nothing is kept of the run but the facts, so the
// facts stand complete up to the lesson clock the run has reached, and grow
// as the run goes on.
#include <optional>

#include "app/class_report/pupil_facts.h"
#include "lesson/lesson_events.h"
#include "runtime/input_recorder.h"

namespace app {

// The centre of the circle through a, b and c.
lesson::Point circumcentre(lesson::Point a, lesson::Point b, lesson::Point c);

class FactsGathering final : public lesson::LessonEvents, public runtime::InputRecorder {
 public:
  // Adds to `facts`, which must outlive the gathering.
  explicit FactsGathering(PupilFacts& facts) : facts_(facts) {}

  void pointerPushed(runtime::Micros at, const runtime::PointerState& state) override;
  void ended(runtime::Micros) override {}

  void verticesAt(lesson::Point a, lesson::Point b, lesson::Point c) override;
  void itemChosen(int item) override;
  void probePlaced(lesson::Point at) override;
  // The erases are the presses of button 1 on the canvas (pointerPushed).
  void probeErased(lesson::Point) override {}
  void distanceTested(runtime::Wide spread, bool beeped) override;

 private:
  PupilFacts& facts_;
  std::uint8_t buttons_ = 0;
  long pressSerial_ = 0;      // button 0's presses so far
  bool canvasPress_ = false;  // the latest was on the canvas
  long beepedPress_ = 0;
  int lastItem_ = 0;
  long lastItemPress_ = 0;
  std::optional<lesson::Point> home_;  // A at set-up
  bool awayFromHome_ = false;
  lesson::Point centre_{0, 0};
  std::optional<std::size_t> lastProbe_;  // the pixel of the latest probe point, A at home
  std::optional<lesson::Point> lastMarked_;
};

}  // namespace app
